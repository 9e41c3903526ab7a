#pragma once

#include <vector>

#include "board/sidepanel.h"
#include "flow/events.h"

class Player;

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
SidePanel turnPanel(int columns, int current, bool person, const std::vector<GameEvent>& since,
                    const Player slots[]);
