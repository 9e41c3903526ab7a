#pragma once

#include <initializer_list>

class Player;

// The slots as the game sets them up before registration, every one out of
// play, and then the given suspects registered under the names "P1" to "P6".
void seatPlayers(Player slots[], std::initializer_list<int> playing);
