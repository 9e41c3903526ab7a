#pragma once

class Player;

// What the screens print of a player: its hand and its code sheet. Everything
// goes by item number, never by the order the cards were dealt in or stand on
// the sheet.

// The hand, suspects then weapons then rooms: one card a line, each after
// eight blanks.
void listHand(const Player& player);

// The code sheet, kind by kind: each card on a line of its own, its name
// padded so that the code numbers start in one column, and a line end after
// the suspects and after the weapons.
void listCodeSheet(const Player& player);
