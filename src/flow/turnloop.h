#pragma once

class Board;
class Table;
class Player;

// The slot whose turn it is: the in-play slot whose turn order comes next
// from `turnCounter`, which is advanced past it (7 wraps to 0). Some slot must
// be in play.
int nextPlayer(Player slots[], int& turnCounter);

// How the turn loop ended.
enum class TurnLoopEnd {
    Won,         // a correct accusation; `current` holds the winner
    NobodyLeft,  // every player accused wrongly; the solution has been shown
};

// Called after every turn's write-back when set.
// Seam for tests: the game keeps nullptr; a test replaces it with a check of
// the whole game state between turns.
// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern void (*afterTurn)(const Player slots[], const Board& board);
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// Plays turns until an accusation is correct or nobody is left in play.
TurnLoopEnd playTurns(Player slots[], Player& current, Board& board, int& turnCounter,
                      bool& gameOver, int& dieRoll, Table& table);
