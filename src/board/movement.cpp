#include "board/movement.h"

#include <iostream>

#include "board/board.h"
#include "board/geometry.h"
#include "flow/player.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// The moves left, on the screen and on the board for everyone who reads it.
void writeMovesLeft(Board& board, const Player& player, int movesLeft) {
    board.setMovesLeft(movesLeft);
    std::cout << "        " << player.getName() << " has " << movesLeft << " moves left.  \n";
}

// Whether a token on (fromX, fromY) may step onto (toX, toY): an open corridor
// square, or an open square of a room whose exit square the token stands on.
bool isWayOn(const Board& board, int fromX, int fromY, int toX, int toY) {
    if (!isOpenAt(board, toX, toY)) {
        return false;
    }
    const int room = board[toX][toY].roomNumber();
    return room == 0 || isExitSquareOf(room, fromX, fromY);
}

// A corridor token with no way on beside it can make no step at all. A door
// seen from beside it, not from its exit square, is no way on: every step
// onto it would be refused.
bool isDeadEnd(const Board& board, int x, int y) {
    return board[x][y].roomNumber() == 0 && !isWayOn(board, x, y, x, y + 1) &&
           !isWayOn(board, x, y, x, y - 1) && !isWayOn(board, x, y, x + 1, y) &&
           !isWayOn(board, x, y, x - 1, y);
}

void endAtDeadEnd(Table& table, const Player& player, int& movesLeft) {
    std::cout << "\n        All spaces blocked.  Turn is over.\n";
    movesLeft = -1;
    waitForReturn(table, ReturnWait::AfterAnswer, player.getSuspect());
}

// Asks for a door number until the character names a door of the room whose
// exit square is open.
const Door& chooseDoor(Table& table, const RoomDoors& doors, const Board& board,
                       const Player& player) {
    for (;;) {
        std::cout << "        Please enter Door Number:  ";
        const char key = readKey(table, {Question::Door, player.getSuspect()});
        if (key < '1' || key >= '1' + doors.count) {
            std::cout << "        ***INVALID DOOR ID***\n";
            continue;
        }
        const Door& door = doors.first[key - '1'];
        if (!isOpenAt(board, door.exit.x, door.exit.y)) {
            std::cout << "        Door choice is blocked.  Please choose another door.\n";
            continue;
        }
        return door;
    }
}

// The first step of a movement that starts in a room. The doors of the room
// stay closed until the movement ends, so it cannot be entered again.
void leaveRoom(Player& player, Board& board, int room, int movesLeft, Table& table) {
    const RoomDoors doors = doorsOf(room);
    const Door* chosen = doors.first;
    if (doors.count == 1) {
        board.showDoors(room, DoorsShown::Closed);
        waitForReturn(table, ReturnWait::AfterAnswer, player.getSuspect());
    } else {
        board.showDoors(room, DoorsShown::Numbered);
        redrawBoard(board, table.console());
        keepInView(table.console(), drawnLineOf(player.getY()));
        writeMovesLeft(board, player, movesLeft);
        chosen = &chooseDoor(table, doors, board, player);
        board.showDoors(room, DoorsShown::Closed);
    }
    player.setPosition(chosen->exit.x, chosen->exit.y);
    board.putToken(player.getSuspect(), chosen->exit, Arrival::Corridor);
}

struct Direction {
    int dx;
    int dy;
};

bool directionOf(char key, Direction& direction) {
    switch (key) {
        case 'U':
        case 'u':
            direction = {0, -1};
            return true;
        case 'D':
        case 'd':
            direction = {0, 1};
            return true;
        case 'L':
        case 'l':
            direction = {-1, 0};
            return true;
        case 'R':
        case 'r':
            direction = {1, 0};
            return true;
        default:
            return false;
    }
}

// One step in the corridor, asked again until it is taken; refusals cost
// nothing.
void stepInCorridor(Table& table, Player& player, Board& board, int& movesLeft) {
    for (;;) {
        std::cout << "        Please enter direction:  ";
        Direction direction{0, 0};
        if (!directionOf(readKey(table, {Question::Direction, player.getSuspect()}), direction)) {
            std::cout << "        ***INVALID DIRECTION!***\n";
            continue;
        }
        const int x = player.getX();
        const int y = player.getY();
        const int toX = x + direction.dx;
        const int toY = y + direction.dy;
        if (!inPlayingArea(toX, toY)) {
            std::cout << "        ***INVALID MOVE!***\n";
        } else if (!board[toX][toY].isOpen()) {
            std::cout << "       ***SPACE IS BLOCKED!***\n";
        } else if (board[toX][toY].roomNumber() == 0) {
            player.setPosition(toX, toY);
            board.putToken(player.getSuspect(), {toX, toY}, Arrival::Corridor);
            return;
        } else {
            const int room = board[toX][toY].roomNumber();
            if (isExitSquareOf(room, x, y)) {
                const Square target = suspectSquare(room, player.getSuspect());
                player.setPosition(target.x, target.y);
                board.putToken(player.getSuspect(), target, Arrival::ByDie);
                player.canSuggest = true;
                movesLeft = 0;
                return;
            }
            std::cout << "       ***SPACE IS BLOCKED!***\n";
        }
        writeMovesLeft(board, player, movesLeft);
    }
}

}  // namespace

void moveByDie(Player& player, Board& board, int& movesLeft, Table& table) {
    player.canRoll = false;
    writeMovesLeft(board, player, movesLeft);
    const int room = board[player.getX()][player.getY()].roomNumber();
    // A room number without doors (none on a sound board) is walked like the
    // corridor rather than read past the door table.
    if (room != 0 && doorsOf(room).count > 0) {
        leaveRoom(player, board, room, movesLeft, table);
    } else if (isDeadEnd(board, player.getX(), player.getY())) {
        // Boxed in before the first step: without this the direction prompt
        // would refuse every answer for ever.
        endAtDeadEnd(table, player, movesLeft);
        board.openAllDoors();
        board.setMovesLeft(0);
        return;
    } else {
        stepInCorridor(table, player, board, movesLeft);
    }
    for (;;) {
        redrawBoard(board, table.console());
        keepInView(table.console(), drawnLineOf(player.getY()));
        if (isDeadEnd(board, player.getX(), player.getY())) {
            endAtDeadEnd(table, player, movesLeft);
        }
        --movesLeft;
        if (movesLeft <= 0) {
            break;
        }
        writeMovesLeft(board, player, movesLeft);
        stepInCorridor(table, player, board, movesLeft);
    }
    board.openAllDoors();
    board.setMovesLeft(0);
    // What follows is written below the walk, and read at the bottom.
    keepInView(table.console(), ScreenModel::kNoLine);
}
