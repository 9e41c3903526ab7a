#pragma once

#include <string>

class Console;
class Player;

// Pictures are files of decimal numbers: an attribute and a character code per
// cell, -100 ending a row. The winner's picture also knows -10 (the caption),
// -11 (the winner's name) and -1 (a cell in the winner's colour).

// Draws a picture file from the top of the (cleared) screen, indented by 11
// columns. Stops the game when the file cannot be opened. Leaves attribute 7.
void showGraphic(Console& console, const std::string& fileName);

// Draws graphic_winner.dat, indented by 19 columns, with the winner's name and
// colour filled in. Leaves attribute 7.
void showWinnerGraphic(Console& console, const Player& winner);

// Stops the game, as drawing it would, when the picture file cannot be opened.
void checkGraphic(const std::string& fileName);
