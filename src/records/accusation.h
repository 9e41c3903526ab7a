#pragma once

class Board;
class Table;
class Player;

// The three cards an accusation named.
struct AccusationMade {
    int suspect = 0;
    int weapon = 0;
    int room = 0;
};

// The current player names a suspect, a weapon and any room, and confirms
// them; returns the cards confirmed. A correct accusation sets `gameOver`; a
// wrong one puts the player out of play, where the token stands and with its
// cards.
AccusationMade makeAccusation(const Player& solutionHolder, Player& current, bool& gameOver,
                              Board& board, Table& table);
