#pragma once

#include <ctime>

class Player;

// Lists the past winners from winners.dat, then the new one, and rewrites the
// file with the new record at its end. Names are stored in UTF-8.
void recordWinner(const Player& winner, int defeated);

// The same, dated `when` (a local time) instead of today.
void recordWinner(const Player& winner, int defeated, const std::tm& when);

// Stops the game now, as recordWinner would after the win, unless winners.dat
// is a regular file that can be opened for reading.
void checkWinnersFile();
