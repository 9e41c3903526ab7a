#pragma once

class Player;
class Table;

// Offers the actions the player's flags allow and returns the choice in upper
// case: 'R', 'P', 'S', 'A' or 'E', or 'C' for the cards and code sheet again
// where the aids are in play (Table::aidsInPlay).
char turnMenu(Table& table, const Player& player);
