#pragma once

#include <vector>

#include "board/sidepanel.h"
#include "flow/events.h"

class Board;
class Notebook;
class Player;
class Table;

// The narrowest screen that has room for the panel beside the board.
constexpr int kPanelScreenColumns = 100;
// The panel's lines are never wider than this, however wide the screen.
constexpr int kPanelMostColumns = 44;

// The panel beside the board for a turn, on screens `columns` wide (0 or
// fewer than kPanelScreenColumns: no panel, an empty one). The legend: each
// suspect's token with the suspect and its player's name, or "nobody"; each
// weapon's glyph with its name. When `person` (the player whose turn it is
// is a person, not a computer) it goes on with "You:" and that player's
// suspect, and under "Since your last turn" the events `since`, newest last,
// as many as the board's rows have room for.
// With `notebook` (the person's own), "Left:" and what is still possible
// of each kind follow "You:" on kNotebookRows rows, drawn on
// `seat`'s screen alone: every other screen leaves those rows blank.
SidePanel turnPanel(int columns, int current, bool person, const std::vector<GameEvent>& since,
                    const Player slots[], const Notebook* notebook = nullptr, int seat = 0);

// The rows the notebook takes in the panel, however much it says, so that
// the other screens cannot tell anything from its length.
constexpr size_t kNotebookRows = 2;

// Gives the board the panel for the turn of `current` at this table, where
// the screens have room for it: the person's notebook with it where nobody
// else sees their screen (seenAlone), for their seat alone.
void setTurnPanel(Board& board, Table& table, const Player& current, const Player slots[],
                  const std::vector<GameEvent>& since);
