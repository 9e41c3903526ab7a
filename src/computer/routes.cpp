/*
 * Finds walking distances by searching outwards from a room's doors, so one search serves every
 * starting square. The searches read the board as it stands when called and change nothing, so a
 * `RoomDistances` goes stale once a token moves. The route and door choices build a fresh one on
 * each call and add the step out of a room themselves, since distances are kept for corridor
 * squares only.
 */
#include "computer/routes.h"

#include <algorithm>
#include <deque>

#include "board/board.h"

namespace {

bool standable(const Board& board, Square square, Square self) {
    // The bounds test comes first because the board is indexed directly with these coordinates.
    if (!inPlayingArea(square.x, square.y) || board[square.x][square.y].roomNumber() != 0) {
        return false;
    }
    // The token's own square passes without being asked whether it is open; otherwise a token
    // could block its own route and read as having no way.
    return square == self || board[square.x][square.y].isOpen();
}

// The three arrays share one index, so they must be reordered together. Up is y - 1: y grows down
// the board.
constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {-1, 1, 0, 0};
constexpr char kKeys[4] = {'U', 'D', 'L', 'R'};

}  // namespace

int roomAt(const Board& board, Square square) {
    return inPlayingArea(square.x, square.y) ? board[square.x][square.y].roomNumber() : 0;
}

RoomDistances::RoomDistances(const Board& board, int room, Square self) : room_(room) {
    for (auto& column : steps_) {
        column.fill(kNoWay);
    }
    std::deque<Square> queue;
    const RoomDoors doors = doorsOf(room);
    for (int i = 0; i < doors.count; ++i) {
        const Door& door = doors.first[i];
        // Exit squares start at 1, the step through the door itself. The test against 1 keeps an
        // exit shared by two doors from being queued twice.
        if (isOpenAt(board, door.door.x, door.door.y) && standable(board, door.exit, self) &&
            steps_[door.exit.x][door.exit.y] > 1) {
            steps_[door.exit.x][door.exit.y] = 1;
            queue.push_back(door.exit);
        }
    }
    while (!queue.empty()) {
        const Square at = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const Square next{at.x + kDx[d], at.y + kDy[d]};
            // Squares leave the queue in order of distance, so the first value written is the
            // shortest: an exit holds 1, its free neighbours 2, theirs 3. The grid has 756
            // squares, so no real distance reaches `kNoWay`.
            if (standable(board, next, self) && steps_[next.x][next.y] > steps_[at.x][at.y] + 1) {
                steps_[next.x][next.y] = steps_[at.x][at.y] + 1;
                queue.push_back(next);
            }
        }
    }
}

int RoomDistances::from(Square square) const {
    if (square.x < 0 || square.x >= 28 || square.y < 0 || square.y >= 27) {
        return kNoWay;
    }
    return steps_[square.x][square.y];
}

int stepsToRoom(const Board& board, Square self, int room) {
    const int here = inPlayingArea(self.x, self.y) ? board[self.x][self.y].roomNumber() : 0;
    const RoomDistances distances(board, room, self);
    if (here == 0) {
        return distances.from(self);
    }
    if (here == room) {
        return kNoWay;  // a room left by die stays closed for the movement
    }
    int best = kNoWay;
    const RoomDoors doors = doorsOf(here);
    for (int i = 0; i < doors.count; ++i) {
        const Square exit = doors.first[i].exit;
        // The 1 is the step out through the door: an exit 4 steps from the target room makes 5 in
        // all.
        if (isOpenAt(board, exit.x, exit.y) && distances.from(exit) < kNoWay) {
            best = std::min(best, 1 + distances.from(exit));
        }
    }
    return best;
}

int bestDoor(const Board& board, Square self, int fromRoom, int room) {
    const RoomDistances distances(board, room, self);
    const RoomDoors doors = doorsOf(fromRoom);
    int best = 0;
    // Starting one above `kNoWay` lets an open door win even when no route leads on from it, so 0
    // is left for a room with every exit square closed. On equal steps the lower index stays.
    int bestSteps = kNoWay + 1;
    for (int i = 0; i < doors.count; ++i) {
        const Square exit = doors.first[i].exit;
        if (!isOpenAt(board, exit.x, exit.y)) {
            continue;
        }
        const int steps = distances.from(exit);
        if (steps < bestSteps) {
            bestSteps = steps;
            best = doors.first[i].number;
        }
    }
    return best;
}

int firstOpenDoor(const Board& board, int room) {
    const RoomDoors doors = doorsOf(room);
    for (int i = 0; i < doors.count; ++i) {
        if (isOpenAt(board, doors.first[i].exit.x, doors.first[i].exit.y)) {
            return doors.first[i].number;
        }
    }
    return 0;
}

int possibleSteps(const Board& board, Square self, int suspect, Step steps[4]) {
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        const Square to{self.x + kDx[d], self.y + kDy[d]};
        if (!isOpenAt(board, to.x, to.y)) {
            continue;
        }
        const int room = board[to.x][to.y].roomNumber();
        if (room == 0) {
            // The step lands on the suspect's own square in the room, not on the neighbouring
            // square `to`.
            steps[count++] = {kKeys[d], to, 0};
        } else if (isExitSquareOf(room, self.x, self.y)) {
            steps[count++] = {kKeys[d], suspectSquare(room, suspect), room};
        }
    }
    return count;
}
