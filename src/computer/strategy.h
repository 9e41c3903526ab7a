#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/geometry.h"
#include "computer/dice.h"
#include "computer/notebook.h"
#include "computer/rivals.h"
#include "computer/sights.h"
#include "table/question.h"

class Board;

// How a computer plays: sharp plays to win with all its seat knows; casual
// plays like a newcomer and can lose.
enum class Style { Sharp, Casual };

// What the seat has been shown of the game beyond its cards: the menu of the
// turn going on, the die, and the rooms its token has stood in.
struct PlayerSight {
    MenuSeen menu;
    int die = 0;  // 0 until rolled this turn
    std::vector<int> roomsStoodIn;
};

// All a strategy may look at: the seat's knowledge, what it saw, what it
// makes of the other players, and the public board. None of it reaches the
// solution or another hand.
struct PlayerView {
    const Notebook& knows;
    const PlayerSight& sight;
    const Board& board;
    const Rivals& rivals;
};

// Turns each question put to the seat into the line it types. Whatever it
// remembers of its own answers lasts one turn at most, and it draws only
// from its own dice, seeded at the start of each turn: so a game taken up,
// whose earlier answers come from its journal, plays on exactly as it went.
class Strategy {
  public:
    explicit Strategy(Style style) : style_(style) {}

    Style style() const { return style_; }

    void startTurn(std::uint64_t seed);
    // The menu is shown again: the token stands where the sight says.
    void menuShown(const MenuSeen& menu);

    std::string answer(const Asked& asked, const PlayerView& view);

    // Whether the accusation it is making is a guess among several
    // solutions, made to win a race.
    bool guessing() const { return guessing_; }

  private:
    enum class Doing { Nothing, Moving, Suggesting, Accusing };

    char chooseMenu(const PlayerView& view);
    char chooseSharpMenu(const PlayerView& view);
    // Where its token stands and the moves it has left, read off the board
    // as everyone sees it, at each question of a walk.
    void readWalk(const PlayerView& view);
    std::string chooseDoor(const PlayerView& view);
    std::string chooseStep(const PlayerView& view);
    void chooseTarget(const PlayerView& view);
    void chooseSuggestion(const PlayerView& view);
    void chooseAccusation(const PlayerView& view);

    Style style_;
    Dice dice_;
    Doing doing_ = Doing::Nothing;
    Square at_{0, 0};
    int movesLeft_ = 0;
    int target_ = 0;
    bool hunch_ = false;
    bool guessing_ = false;
    int picked_[4] = {0, 0, 0, 0};  // by kind, for a suggestion or accusation
};
