#pragma once

class Player;
class Table;

// Offers the actions the player's flags allow and returns the choice in upper
// case: 'R', 'P', 'S', 'A' or 'E'.
char turnMenu(Table& table, const Player& player);
