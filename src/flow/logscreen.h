#pragma once

#include <vector>

#include "flow/events.h"
#include "flow/history.h"

class Player;
class Table;

// The log of the game for the player of `viewer`'s suspect, on a screen
// `columns` wide and `rows` tall: a heading, then every event so far, oldest
// first, as many of the newest as leave room for the prompt (a line says
// how many earlier ones are not shown), with a line where that player's last
// turn began. Ends with the blank line before the prompt.
std::vector<HistoryLine> logLines(const EventLog& log, int viewer, const Player slots[],
                                  int columns, int rows);

// The log on a screen of its own at the player's turn, until RETURN. The
// events are public: nobody need look away. The game is unchanged.
void showLog(Table& table, const Player& player, const EventLog& log, const Player slots[]);
