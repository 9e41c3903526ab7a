/*
 * Keeps what stands on the board as plain state and turns it into a grid of ready-to-draw squares,
 * one square at a time. A change is stored first and then passed to redraw, which rebuilds the
 * affected square from the floor and the current tokens, weapons and doors. Reads of the grid and
 * drawBoard therefore work from finished squares, and no full rebuild is needed after a move.
 */
#include "board/board.h"

#include <iostream>

#include "board/geometry.h"
#include "board/looks.h"
#include "console/console.h"

namespace {

constexpr int kTokens = 6;
constexpr int kWeapons = 6;
constexpr int kRooms = 9;
constexpr Square kOffTheBoard{0, 0};

// Wider than inPlayingArea, since it admits row and column 0: it guards only the indexing of the
// two grids. Redrawing (0, 0) for a token off the board thus touches an unused cell.
bool onGrid(Square square) {
    return square.x >= 0 && square.x < kBoardColumns && square.y >= 0 && square.y < kBoardRows;
}

}  // namespace

Board::Board() : shown(kBoardColumns), floor(kBoardColumns), tokens{}, weaponRooms{}, doors{} {
    tokens.fill(Token{kOffTheBoard, Arrival::Corridor});
    doors.fill(DoorsShown::Open);
}

void Board::setFloor(int x, int y, const BoardSpace& space) {
    floor[x][y] = space;
    redraw({x, y});
}

void Board::putToken(int suspect, Square square, Arrival arrival) {
    if (suspect < 1 || suspect > kTokens) {
        return;
    }
    // The old square must be read before the token is overwritten, and both redraws must come
    // after, because redraw asks suspectAt where tokens stand now. Redrawn earlier, the square
    // left would still show the token.
    const Square left = tokens[suspect].square;
    tokens[suspect] = Token{square, arrival};
    redraw(left);
    redraw(square);
}

Square Board::tokenSquare(int suspect) const {
    return suspect >= 1 && suspect <= kTokens ? tokens[suspect].square : kOffTheBoard;
}

Arrival Board::tokenArrival(int suspect) const {
    return suspect >= 1 && suspect <= kTokens ? tokens[suspect].arrival : Arrival::Corridor;
}

int Board::suspectAt(int x, int y) const {
    // Tokens off the board all sit at (0, 0), so without this test that square would report
    // suspect 1.
    if (!inPlayingArea(x, y)) {
        return 0;
    }
    for (int suspect = 1; suspect <= kTokens; ++suspect) {
        if (tokens[suspect].square == Square{x, y}) {
            return suspect;
        }
    }
    return 0;
}

void Board::putWeapon(int weapon, int room) {
    if (weapon < 1 || weapon > kWeapons || room < 0 || room > kRooms) {
        return;
    }
    const int left = weaponRooms[weapon];
    weaponRooms[weapon] = room;
    // Room 0 has no square to redraw. Moving weapon 3 from room 2 to room 5 redraws its square in
    // room 2, where it no longer matches, then its square in room 5.
    if (left != 0) {
        redraw(weaponSquare(left, weapon));
    }
    if (room != 0) {
        redraw(weaponSquare(room, weapon));
    }
}

int Board::weaponRoom(int weapon) const {
    return weapon >= 1 && weapon <= kWeapons ? weaponRooms[weapon] : 0;
}

void Board::showDoors(int room, DoorsShown how) {
    if (room < 1 || room > kRooms) {
        return;
    }
    doors[room] = how;
    const RoomDoors ofRoom = doorsOf(room);
    for (int i = 0; i < ofRoom.count; ++i) {
        redraw(ofRoom.first[i].door);
    }
}

void Board::openAllDoors() {
    for (int room = 1; room <= kRooms; ++room) {
        showDoors(room, DoorsShown::Open);
    }
}

DoorsShown Board::doorsShown(int room) const {
    return room >= 1 && room <= kRooms ? doors[room] : DoorsShown::Open;
}

bool Board::isDoorOpen(const Door& door) const {
    return doorsShown(door.room) == DoorsShown::Open && isOpenAt(*this, door.door.x, door.door.y);
}

void Board::redraw(Square square) {
    if (!onGrid(square)) {
        return;
    }
    // Starting from a copy of the floor drops whatever look the square had before.
    BoardSpace space = floor[square.x][square.y];
    const int suspect = suspectAt(square.x, square.y);
    if (suspect != 0) {
        switch (tokens[suspect].arrival) {
            case Arrival::Corridor:
                showCorridorToken(space, suspect, letters_);
                break;
            case Arrival::ByDie:
                showTokenEnteredByDie(space, suspect, letters_);
                break;
            case Arrival::Placed:
                showTokenPlaced(space, suspect, letters_);
                break;
        }
        shown[square.x][square.y] = space;
        return;
    }
    // Reached only when no token stands here, so a weapon hidden by a token reappears once
    // putToken redraws the square it left.
    for (int weapon = 1; weapon <= kWeapons; ++weapon) {
        if (weaponRooms[weapon] != 0 && weaponSquare(weaponRooms[weapon], weapon) == square) {
            showWeapon(space, weapon);
            shown[square.x][square.y] = space;
            return;
        }
    }
    for (const Door& door : kDoors) {
        if (door.door == square && doors[door.room] != DoorsShown::Open) {
            if (doors[door.room] == DoorsShown::Closed) {
                showDoor(space, door, false);
            } else {
                showDoorNumber(space, door);
            }
            break;
        }
    }
    shown[square.x][square.y] = space;
}

bool inPlayingArea(int x, int y) {
    return x >= 1 && x < kBoardColumns && y >= 1 && y < kBoardRows;
}

bool isOpenAt(const Board& board, int x, int y) {
    // The range test must come first, as board[x][y] does no checking: x 28 would index past the
    // last column.
    return inPlayingArea(x, y) && board[x][y].isOpen();
}

void drawBoard(const Board& board, Console& console) {
    // A terminal that shows the aids gets each token in its readable look;
    // the grid keeps the look every other screen gets.
    const bool readable = aidColumns(console) > 0;
    for (int y = 1; y < kBoardRows; ++y) {
        std::cout << "       ";
        std::array<int, kBoardColumns> tokenAt{};  // [x]: the suspect standing there, 0 for none
        for (int suspect = 1; readable && suspect <= kTokens; ++suspect) {
            const Square square = board.tokenSquare(suspect);
            if (square.y == y && inPlayingArea(square.x, square.y)) {
                tokenAt[static_cast<size_t>(square.x)] = suspect;
            }
        }
        for (int x = 1; x < kBoardColumns; ++x) {
            const int suspect = tokenAt[static_cast<size_t>(x)];
            if (suspect == 0) {
                board[x][y].draw(console);
                continue;
            }
            // A copy, so the readable look never reaches the grid.
            BoardSpace space = board[x][y];
            showReadableToken(space, suspect, board.tokenArrival(suspect), board.tokenLetters());
            space.draw(console);
        }
        // Without this, the last square's colour would carry on into the panel line or the line
        // end.
        setTextAttribute(console, 7);
        const auto row = static_cast<size_t>(y - 1);
        if (row < board.sidePanel().size()) {
            drawPanelLine(board.sidePanel()[row], board.tokenLetters(), console);
        }
        std::cout << "\n";
    }
}

void redrawBoard(const Board& board, Console& console) {
    clearScreen(console);
    drawBoard(board, console);
}
