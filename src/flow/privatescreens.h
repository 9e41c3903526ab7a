#pragma once

#include "computer/sights.h"

class Table;
class Player;

// Whether nobody but the player sees their screen: they sit alone at a seat
// of their own, or they are the one person at the table with computers.
bool seenAlone(Table& table, const Player& player, const Player slots[]);

// What a player's private screens show them of their own cards: the hand
// and the code sheet.
OwnCards cardsShown(const Player& player);

// For every slot in play that a person plays, in slot order: the look-away notice, the dealt
// cards, and the code sheet, each on its own screen.
void showPrivateScreens(Table& table, Player slots[]);

// The player's hand and code sheet once more, asked for at their turn: the
// same screens, without a mark to take the game up from. The game is unchanged.
void showCardsAgain(Table& table, const Player& player, const Player slots[]);
