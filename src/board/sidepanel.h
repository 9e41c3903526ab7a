#pragma once

#include <string>
#include <vector>

class Console;

// A piece of a line beside the board: text in one attribute; or, for a
// suspect (1..6), that suspect's token as a terminal with the aids shows it
// in the corridor (showReadableToken); or, for a weapon (1..6), its glyph in
// the weapon's colour. A piece with a seat is drawn on that seat's screen
// alone (see ScreenFanOut), and on no other.
struct PanelPiece {
    std::string text;
    int attribute = 7;
    int token = 0;
    int weapon = 0;
    int onlySeat = kEverySeat;
    static constexpr int kEverySeat = -1;
};
using PanelLine = std::vector<PanelPiece>;

// The lines drawn to the right of the board's rows, one per row from the
// top; rows past the last have none. Empty for no panel at all, and then
// the board's rows are exactly as they always were.
using SidePanel = std::vector<PanelLine>;

// The columns the board's rows take, the blanks before them included.
constexpr int kBoardWidth = 61;
// Blanks between the board and its panel.
constexpr int kPanelGap = 2;

// Writes one panel line after a board row: the gap, then its pieces. Leaves
// attribute 7. `letters` draws tokens as their suspects' initials. A piece
// for one seat goes to it alone while every seat is addressed, as the board
// is, and is left out under any narrower audience; without seats the one
// screen is that seat's.
void drawPanelLine(const PanelLine& line, bool letters, Console& console);
