#pragma once

class Table;
class Player;

// For every slot in play that a person plays, in slot order: the look-away notice, the dealt
// cards, and the code sheet, each on its own screen.
void showPrivateScreens(Table& table, Player slots[]);
