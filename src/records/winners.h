#pragma once

class Player;

// Lists the past winners from winners.dat, then the new one, and rewrites the
// file with the new record at its end.
void recordWinner(Player winner, int defeated);
