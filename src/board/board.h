#pragma once

#include <array>

#include "board/boardspace.h"

class Console;

constexpr int kBoardColumns = 28;  // x 0..27; column 0 is never used
constexpr int kBoardRows = 27;     // y 0..26; row 0 is never used

// The grid, indexed board[x][y]: x the column from the left, y the screen row
// from the top. The playing area is x 1..27, y 1..26.
class Board {
  public:
    std::array<BoardSpace, kBoardRows>& operator[](int x) { return spaces[x]; }
    const std::array<BoardSpace, kBoardRows>& operator[](int x) const { return spaces[x]; }

  private:
    std::array<std::array<BoardSpace, kBoardRows>, kBoardColumns> spaces;
};

bool inPlayingArea(int x, int y);

// Whether a token may step onto (x, y); anything outside the playing area is
// closed.
bool isOpenAt(const Board& board, int x, int y);

// Fills the playing area from boardinfo.dat in the working directory: 702
// records of eight values, row by row. Stops the game when the file cannot be
// opened or a record cannot be read.
void loadBoard(Board& board);

// Draws the playing area: per row seven blanks, 27 spaces, attribute 7 and a
// line end. Leaves attribute 7.
void drawBoard(const Board& board, Console& console);

// Clears the screen and draws the board on it: the screen of every step of a
// turn.
void redrawBoard(const Board& board, Console& console);
