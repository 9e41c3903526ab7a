#pragma once

#include "board/square.h"

// The six suspects, one row each: everything the game knows of a suspect
// that is not the play of a game. Card names, tokens, the turn order and the
// starting squares all read this table.
struct SuspectFacts {
    const char* listingName;    // in hands and code sheets: "Col. Bramley"
    const char* menuName;       // in numbered menus: "Colonel Bramley"
    const char* announcedName;  // in suggestions and accusations: "Ms Ashby"
    const char* surname;        // "Bramley"; its first letter marks the token with letters on
    int turnOrder;              // 1 plays first, 6 last
    int colour;                 // the token's console colour
    Square start;               // the corridor square the token starts the game on
};

// The row of a suspect (1..6); nullptr for anything else, the solution's
// slot 0 included.
const SuspectFacts* suspectFacts(int suspect);
