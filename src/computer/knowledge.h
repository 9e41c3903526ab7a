#pragma once

#include <vector>

#include "cards/card.h"
#include "computer/sights.h"

// What one seat knows about the cards: its own hand and code sheet, and what
// the answers to its own suggestions told it. It is filled only from what the
// seat was shown (sights.h) and can hold nothing else: the solution and the
// other hands never reach it.
class SeatKnowledge {
  public:
    explicit SeatKnowledge(int suspect = 0) : suspect_(suspect) {}

    int suspect() const { return suspect_; }

    void takeDeal(const OwnCards& cards);
    // Another player's suggestion tells this seat nothing it can be sure of;
    // its own ones tell it a card outside the solution, or that every card
    // named and not held is the solution's.
    void see(const SuggestionSeen& suggestion);

    bool holds(Card card) const { return state(card) == State::Held; }
    // Known to be the solution's card of its kind.
    bool isIn(Card card) const { return state(card) == State::In; }
    // Could still be the solution's card of its kind.
    bool isCandidate(Card card) const;
    // Can never disprove this seat's suggestions: held, or the solution's.
    bool isFiller(Card card) const { return holds(card) || isIn(card); }

    std::vector<int> candidates(int kind) const;
    int candidateCount(int kind) const;
    // One candidate left of every kind: the accusation is sure.
    bool certain() const;

  private:
    enum class State : unsigned char { Unknown, Held, Out, In };

    State state(Card card) const { return states_[card.kind][card.item]; }
    void set(Card card, State state);
    // One card known to be in rules out its kind's others; a kind with one
    // candidate left has it in.
    void conclude();

    int suspect_;
    CodeSheet sheet_{};
    bool dealt_ = false;
    State states_[4][kRoomCount + 1] = {};
};
