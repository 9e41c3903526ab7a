#pragma once

#include "table/question.h"

class Board;
class Console;
class Table;

// One question of a suggestion or an accusation: which suspect, weapon or
// room. The heading opens in its own colour; everything after it is in 7.
struct ItemQuestion {
    int headingColour;
    const char* heading;  // "\n        SUGGESTION:\n\n"
    const char* title;    // "        Suspects:\n"
    void (*showMenu)();
    const char* prompt;   // "\n        Enter suspect code:  "
    const char* invalid;  // the message for an answer that is no item
    int count;            // the answers taken are the digits 1 to count
    Question question;
};

// The question for a kind of card (Suspect, Weapon or Room) under a heading.
ItemQuestion itemQuestion(int kind, int headingColour, const char* heading);

// Writes the heading in its colour and returns to attribute 7.
void writeHeading(int colour, const char* heading, Console& console);

// Asks `player` until the answer is one of the digits 1 to count. A wrong
// answer gets its message and a wait for RETURN; every answer, right or
// wrong, then clears the screen and redraws the board. Returns the item
// number. The rest of the typed line stays waiting for the next question.
int askItem(const ItemQuestion& question, int player, const Board& board, Table& table);
