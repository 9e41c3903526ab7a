#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/arrival.h"
#include "board/boardspace.h"
#include "board/sidepanel.h"
#include "board/square.h"

class Console;
struct Door;

constexpr int kBoardColumns = 28;  // x 0..27; column 0 is never used
constexpr int kBoardRows = 27;     // y 0..26; row 0 is never used

// How the doors of a room show while a token leaves it.
enum class DoorsShown {
    Open,      // as the board file draws them: the usual state
    Closed,    // the room just left: the arrows, closed until the movement ends
    Numbered,  // each door's number, closed, while the player chooses one
};

// The mansion and what stands in it. The floor is the board file: each
// square as it looks with nothing on it. On the floor stand the six tokens,
// by suspect, each on one square or not on the board; the six weapons, by
// weapon, each in one room or in none; and the doors, open or not, room by
// room. The grid, indexed board[x][y] with x the column from the left and y
// the screen row from the top, is drawn from these: a token, else a weapon,
// else a door that is not open shows on its square, else the floor. The
// playing area is x 1..27, y 1..26.
//
// What every player sees, and all a computer player may read of the board,
// is the const part: the grid (each square's room and whether a token may
// step onto it), floorAt, tokenSquare, tokenArrival, suspectAt, weaponRoom,
// doorsShown and isDoorOpen. Nothing of it tells a hand or the solution.
class Board {
  public:
    Board();

    // The grid as drawn. A square a token stands on is closed.
    const std::array<BoardSpace, kBoardRows>& operator[](int x) const { return shown[x]; }

    // The floor of a square of the grid (x 0..27, y 0..26): what the board
    // file says of it.
    const BoardSpace& floorAt(int x, int y) const { return floor[x][y]; }
    void setFloor(int x, int y, const BoardSpace& space);

    // Puts a suspect's token (1..6) on a square, off the square it stood on,
    // which shows its floor again. Any other suspect number is ignored.
    void putToken(int suspect, Square square, Arrival arrival);
    // The square of a suspect's token; (0, 0), outside the playing area,
    // while it is not on the board or for any other number.
    Square tokenSquare(int suspect) const;
    Arrival tokenArrival(int suspect) const;
    // The suspect whose token stands on the square; 0 for none.
    int suspectAt(int x, int y) const;

    // Puts a weapon (1..6) on its own square in a room (1..9), out of the
    // room it stood in; room 0 takes it off the board.
    void putWeapon(int weapon, int room);
    // The room a weapon stands in; 0 for none, the start of a game.
    int weaponRoom(int weapon) const;

    void showDoors(int room, DoorsShown how);
    void openAllDoors();

    // The moves left of the walk going on, as its screen tells everyone; 0
    // between walks.
    void setMovesLeft(int moves) { movesLeft_ = moves; }
    int movesLeft() const { return movesLeft_; }

    // Tokens drawn as their suspects' initials rather than faces (--letters),
    // from the next square drawn: set once the board is loaded, before the
    // first token is put on it.
    void setTokenLetters(bool on) { letters_ = on; }
    bool tokenLetters() const { return letters_; }
    // The lines drawn beside the board's rows (see SidePanel); empty, as on
    // every screen without the aids, for none.
    void setSidePanel(SidePanel panel) { panel_ = std::move(panel); }
    const SidePanel& sidePanel() const { return panel_; }

    DoorsShown doorsShown(int room) const;
    // Whether a token leaving the room may take this door: the room's doors
    // are open and the square of the door is. Its exit square may still be
    // taken by a token (isOpenAt).
    bool isDoorOpen(const Door& door) const;

  private:
    struct Token {
        Square square;
        Arrival arrival;
    };

    // Draws one square of the grid from the floor and what stands on it.
    void redraw(Square square);

    // The columns of the grid, kBoardColumns of them, kept off the stack: with
    // both grids inline, a board on the stack drew an eighth slower in the
    // redraw benchmark.
    using Columns = std::vector<std::array<BoardSpace, kBoardRows>>;
    Columns shown;
    Columns floor;
    std::array<Token, 7> tokens;       // [suspect]; 0 unused
    std::array<int, 7> weaponRooms;    // [weapon]; 0 unused
    std::array<DoorsShown, 10> doors;  // [room]; 0 unused
    bool letters_ = false;
    SidePanel panel_;
    int movesLeft_ = 0;
};

bool inPlayingArea(int x, int y);

// Whether a token may step onto (x, y); anything outside the playing area is
// closed.
bool isOpenAt(const Board& board, int x, int y);

// Fills the playing area's floor from boardinfo.dat in the working
// directory: 702 records of eight values, row by row. Nothing stands on the
// board after. Stops the game when the file cannot be opened or a record
// cannot be read.
void loadBoard(Board& board);

// Draws the playing area: per row seven blanks, 27 spaces, attribute 7, the
// row's line of the side panel if it has one, and a line end. Leaves
// attribute 7. Where every screen written to shows the aids (aidColumns),
// each token is drawn in its readable look (showReadableToken); the grid
// itself keeps the look every other screen gets.
void drawBoard(const Board& board, Console& console);

// Clears the screen and draws the board on it: the screen of every step of a
// turn.
void redrawBoard(const Board& board, Console& console);

// The line of the screen, counted from 0 after redrawBoard's clear, that the
// board's row y is drawn on.
constexpr size_t drawnLineOf(int y) {
    return static_cast<size_t>(y - 1);
}
