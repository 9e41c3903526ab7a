#pragma once

class Player;
class Table;

// Offers the actions the player's flags allow and returns the choice in upper
// case: 'R', 'P', 'S', 'A' or 'E', or where the aids are in play
// (Table::aidsInPlay) 'C' for the cards and code sheet again and 'L' for the
// log of the game. With `cardsAgain` the cards key's line says the player
// may see them again after the game was taken up.
char turnMenu(Table& table, const Player& player, bool cardsAgain = false);

// The rows the menu takes for the player, its prompt's row included.
int turnMenuRows(const Table& table, const Player& player);
