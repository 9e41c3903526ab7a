#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/geometry.h"
#include "cards/card.h"
#include "computer/dice.h"
#include "computer/sights.h"
#include "table/question.h"

class Board;

// The sharp computer as it played before it learnt from other players'
// answers, weighed a roll against a suggestion in hand or raced: kept here,
// frozen, as the benchmark's yardstick for the game's own sharp computer.
namespace oldsharp {

class Knowledge {
  public:
    explicit Knowledge(int suspect = 0) : suspect_(suspect) {}

    int suspect() const { return suspect_; }
    void takeDeal(const OwnCards& cards);
    // Only its own suggestions' answers teach it anything.
    void see(const SuggestionSeen& suggestion);

    bool holds(Card card) const { return state(card) == State::Held; }
    bool isIn(Card card) const { return state(card) == State::In; }
    bool isCandidate(Card card) const;
    bool isFiller(Card card) const { return holds(card) || isIn(card); }
    std::vector<int> candidates(int kind) const;
    int candidateCount(int kind) const;
    bool certain() const;

  private:
    enum class State : unsigned char { Unknown, Held, Out, In };

    State state(Card card) const { return states_[card.kind][card.item]; }
    void set(Card card, State state);
    void conclude();

    int suspect_;
    CodeSheet sheet_{};
    bool dealt_ = false;
    State states_[4][kRoomCount + 1] = {};
};

struct Sight {
    MenuSeen menu;
    int die = 0;
};

// One seat played the old way: told what the seat is shown, it answers the
// seat's questions.
class Player {
  public:
    explicit Player(int suspect) : knows_(suspect) {}

    void takeDeal(const OwnCards& cards) { knows_.takeDeal(cards); }
    void startTurn(std::uint64_t seed);
    void menuShown(const MenuSeen& menu);
    void dieRolled(int value) { sight_.die = value; }
    void see(const SuggestionSeen& suggestion) { knows_.see(suggestion); }

    std::string answer(const Asked& asked, const Board& board);

  private:
    enum class Doing { Nothing, Moving, Suggesting, Accusing };

    char chooseMenu(const Board& board);
    std::string chooseDoor(const Board& board);
    std::string chooseStep(const Board& board);
    void chooseTarget(const Board& board);
    void chooseSuggestion(const Board& board);
    void chooseAccusation();

    Knowledge knows_;
    Sight sight_;
    Dice dice_;
    Doing doing_ = Doing::Nothing;
    Square at_{0, 0};
    int movesLeft_ = 0;
    int target_ = 0;
    int picked_[4] = {0, 0, 0, 0};
};

}  // namespace oldsharp
