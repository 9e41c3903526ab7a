#pragma once

class Board;
class Console;
class Player;

// The slot whose turn it is, searching the turn order from `turnCounter`,
// which it advances past that slot.
int nextPlayer(Player slots[], int& turnCounter);
