#pragma once

class Board;
class Table;
class Player;

// The current player names a suspect, a weapon and any room. A correct
// accusation sets `gameOver`; a wrong one puts the player out of play, where
// the token stands and with its cards.
void makeAccusation(const Player& solutionHolder, Player& current, bool& gameOver, Board& board,
                    Table& table);
