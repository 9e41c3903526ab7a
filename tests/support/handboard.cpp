/*
 * Builds boards square by square for tests and turns spaces and whole boards into text that can be
 * compared. Changes to a floor go through a BoardSpace that is filled or copied, altered and then
 * stored with setFloor. Tokens are placed by setting the player's position and the board's token
 * together, since each keeps its own record.
 */
#include "support/handboard.h"

#include <sstream>

#include "board/geometry.h"
#include "board/looks.h"
#include "flow/player.h"
#include "support/transcript.h"

namespace {

// The same closed look that showEmptyRoom gives, with the room number added.
void setRoomSquare(Board& board, Square square, int room) {
    layFloor(board, square.x, square.y, 178, 178, 69, 69, false, room);
}

}  // namespace

void showEmptyCorridor(BoardSpace& space) {
    space.setLook(221, '_', 120, 120, true);
}

void showEmptyRoom(BoardSpace& space) {
    space.setLook(178, 178, 69, 69, false);
}

Board handBoard() {
    Board board;
    // Starts at 1, so row 0 and column 0 keep what the Board constructor gave them.
    for (int x = 1; x < kBoardColumns; ++x) {
        for (int y = 1; y < kBoardRows; ++y) {
            layFloor(board, x, y, ' ', ' ', 7, 7, false, 0);
        }
    }
    for (int room = 1; room <= 9; ++room) {
        for (int item = 1; item <= 6; ++item) {
            setRoomSquare(board, suspectSquare(room, item), room);
            setRoomSquare(board, weaponSquare(room, item), room);
        }
    }
    // The zero look is only a start: showDoor draws the open door before the floor is stored.
    for (const Door& door : kDoors) {
        BoardSpace floor;
        floor.set(door.door.x, door.door.y, 0, 0, 0, 0, false, door.room);
        showDoor(floor, door, true);
        board.setFloor(door.door.x, door.door.y, floor);
    }
    return board;
}

void layFloor(Board& board, int x, int y, int leftChar, int rightChar, int leftColour,
              int rightColour, bool open, int room) {
    BoardSpace floor;
    floor.set(x, y, leftChar, rightChar, leftColour, rightColour, open, room);
    board.setFloor(x, y, floor);
}

void openSquare(Board& board, int x, int y) {
    // Works on a copy that already carries the room, which is why the room survives.
    BoardSpace floor = board.floorAt(x, y);
    showEmptyCorridor(floor);
    board.setFloor(x, y, floor);
}

void putInCorridor(Board& board, Player& player, int x, int y) {
    openSquare(board, x, y);
    player.setPosition(x, y);
    board.putToken(player.getSuspect(), {x, y}, Arrival::Corridor);
}

void putInRoom(Board& board, Player& player, int room) {
    const Square square = suspectSquare(room, player.getSuspect());
    player.setPosition(square.x, square.y);
    board.putToken(player.getSuspect(), square, Arrival::ByDie);
}

std::string lookOf(const BoardSpace& space) {
    std::ostringstream text;
    // The casts print character codes as numbers, for example 178/178 in 69/69 closed.
    text << int(space.getLeftChar()) << '/' << int(space.getRightChar()) << " in "
         << space.getLeftColour() << '/' << space.getRightColour()
         << (space.isOpen() ? " open" : " closed");
    return text.str();
}

bool sameBoard(const Board& a, const Board& b) {
    for (int x = 0; x < kBoardColumns; ++x) {
        for (int y = 0; y < kBoardRows; ++y) {
            // lookOf leaves out the room, so it is compared separately.
            if (lookOf(a[x][y]) != lookOf(b[x][y]) ||
                a[x][y].roomNumber() != b[x][y].roomNumber()) {
                return false;
            }
        }
    }
    return true;
}

std::string drawn(const Board& board) {
    Transcript screen;
    drawBoard(board, screen.console());
    return screen.text();
}
