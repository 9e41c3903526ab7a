/*
 * Tests squares for movement and prints the grid a screen row at a time, with y outermost although
 * storage is by column.
 */
#include "board/board.h"

#include <iostream>

#include "console/console.h"

bool inPlayingArea(int x, int y) {
    return x >= 1 && x < kBoardColumns && y >= 1 && y < kBoardRows;
}

bool isOpenAt(const Board& board, int x, int y) {
    // The bounds test runs first because operator[] checks nothing; x 28 would index past the
    // array.
    return inPlayingArea(x, y) && board[x][y].isOpen();
}

void drawBoard(const Board& board, Console& console) {
    for (int y = 1; y < kBoardRows; ++y) {
        std::cout << "       ";
        for (int x = 1; x < kBoardColumns; ++x) {
            board[x][y].draw(console);
        }
        setTextAttribute(console, 7);
        std::cout << "\n";
    }
}

void redrawBoard(const Board& board, Console& console) {
    clearScreen(console);
    drawBoard(board, console);
}
