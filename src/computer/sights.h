#pragma once

#include <vector>

#include "board/geometry.h"
#include "cards/card.h"

// What the game shows a computer's seat, handed over as a person's eyes would
// take it in: its own cards and sheet at the deal, the turn menu, the die,
// and every suggestion with the code number shown for it. Nothing else of the
// game ever reaches a computer.

// The seat's own hand and code sheet, from its private screens.
struct OwnCards {
    std::vector<Card> hand;
    CodeSheet sheet{};
};

// The turn menu as shown to the player whose turn it is: where the token
// stands and what may be done.
struct MenuSeen {
    Square at{0, 0};
    bool canRoll = false;
    bool canUsePassage = false;
    bool canSuggest = false;
};

// A suggestion made and answered on the screen: who made it, the three cards
// named, and the code number shown (0 when nothing disproves it). The number
// means a card only on the suggester's own sheet.
struct SuggestionSeen {
    int suggester = 0;
    int suspect = 0;
    int weapon = 0;
    int room = 0;
    int code = 0;
};
