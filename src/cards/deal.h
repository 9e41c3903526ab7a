#pragma once

#include "cards/card.h"

class Player;

// One card of a deck array: its item number and whether the operation at work
// has taken it. The three decks hold kSuspectCount, kWeaponCount and
// kRoomCount entries.
struct DeckEntry {
    int item;
    bool used;
};

// Gives each deck a fresh random order; the used marks travel with the items.
void shuffleDecks(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[]);

// Picks the solution into slot 0 and deals each slot in play its share.
void dealCards(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[],
               Player slots[], int playerCount);

// Gives every slot from 1 to 6 a code sheet of all 21 cards in its own order.
void makeCodeSheets(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[],
                    Player slots[]);
