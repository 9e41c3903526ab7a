#pragma once

#include <ctime>

class Player;

// Lists the past winners from winners.dat, then the new one, and rewrites the
// file with the new record at its end.
void recordWinner(Player winner, int defeated);

// The same, dated `when` (a local time) instead of today.
void recordWinner(Player winner, int defeated, const std::tm& when);
