#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "records/rollfile.h"

class Console;
class Player;

// A win on its way into winners.dat: the date it shows ("March 07, 2004.")
// and, once the roll has been opened, which roll it was added to. Journalled
// before the roll is rewritten, it lets a game cut off there finish the
// recording, or find it made, instead of winning twice.
struct PendingWin {
    std::string date;
    RollClaim roll;
};

// Lists the past winners from winners.dat, then the new one, and rewrites the
// file with the new record at its end. Names are stored in UTF-8. Returns
// true when the record is in the roll; otherwise the console warns why.
bool recordWinner(Console& console, const Player& winner, int defeated);

// The same, dated `when` (a local time) instead of today.
bool recordWinner(Console& console, const Player& winner, int defeated, const std::tm& when);

// The same for a win that may have been recorded already: `win.date` dates it
// (today when empty), and a known `win.roll` is the roll it was added to
// before the game was cut off. `claim`, when set, is told which roll the win
// goes into before that roll is rewritten; when it returns false the roll is
// left as it is.
bool recordWinner(Console& console, const Player& winner, int defeated, PendingWin& win,
                  const std::function<bool(const PendingWin& win)>& claim);

// The date of a win as the roll shows it.
std::string winDate(const std::tm& when);

// Stops the game now, as recordWinner would after the win, unless winners.dat
// is a regular file that can be opened for reading.
void checkWinnersFile();
