#pragma once

class Board;
class Table;
class Player;

// Walks the player's token by die: out of a room through a chosen door, then
// one square per step with a direction asked before each and a redraw after
// it, into a room only from one of its exit squares. `movesLeft` is the die
// value, counted down.
void moveByDie(Player& player, Board& board, int& movesLeft, Table& table);
