#pragma once

class Console;
class Player;

// For every slot in play, in slot order: the look-away notice, the dealt
// cards, and the code sheet, each on its own screen.
void showPrivateScreens(Console& console, Player slots[]);
