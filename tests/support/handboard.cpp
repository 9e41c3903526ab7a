/*
 * Builds boards for tests, puts tokens on them and turns spaces into text that a failed check can
 * print. A test starts from handBoard, then opens corridor squares or places players; the placing
 * helpers set the player's position and the token together so that the two agree.
 */
#include "support/handboard.h"

#include <sstream>

#include "board/geometry.h"
#include "board/looks.h"
#include "flow/player.h"
#include "support/transcript.h"

namespace {

void setRoomSquare(Board& board, Square square, int room) {
    board[square.x][square.y].set(square.x, square.y, 178, 178, 69, 69, false, room);
}

}  // namespace

Board handBoard() {
    Board board;
    // Row and column 0 are left as Board makes them, though sameBoard compares them too.
    for (int x = 1; x < kBoardColumns; ++x) {
        for (int y = 1; y < kBoardRows; ++y) {
            board[x][y].set(x, y, ' ', ' ', 7, 7, false, 0);
        }
    }
    for (int room = 1; room <= 9; ++room) {
        for (int item = 1; item <= 6; ++item) {
            setRoomSquare(board, suspectSquare(room, item), room);
            setRoomSquare(board, weaponSquare(room, item), room);
        }
    }
    for (const Door& door : kDoors) {
        // The room goes in first, because set also takes characters and colours and would replace
        // the arrows if it came after showDoor.
        setRoomSquare(board, door.door, door.room);
        showDoor(board[door.door.x][door.door.y], door, true);
    }
    return board;
}

void openSquare(Board& board, int x, int y) {
    showEmptyCorridor(board[x][y]);
}

void putInCorridor(Board& board, Player& player, int x, int y) {
    player.setPosition(x, y);
    showCorridorToken(board[x][y], player.getColour());
}

void putInRoom(Board& board, Player& player, int room) {
    const Square square = suspectSquare(room, player.getSuspect());
    player.setPosition(square.x, square.y);
    showTokenEnteredByDie(board[square.x][square.y], player.getColour());
}

std::string lookOf(const BoardSpace& space) {
    std::ostringstream text;
    // Printed as numbers, so blanks and control characters can be told apart in a message.
    text << int(space.getLeftChar()) << '/' << int(space.getRightChar()) << " in "
         << space.getLeftColour() << '/' << space.getRightColour()
         << (space.isOpen() ? " open" : " closed");
    return text.str();
}

bool sameBoard(const Board& a, const Board& b) {
    for (int x = 0; x < kBoardColumns; ++x) {
        for (int y = 0; y < kBoardRows; ++y) {
            // lookOf leaves the room out, so it is compared on its own.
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
