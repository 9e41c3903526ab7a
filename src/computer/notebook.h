#pragma once

#include <vector>

#include "cards/card.h"
#include "computer/sights.h"

// What one player knows about the cards: its own hand and code sheet, what the
// answers to its own suggestions told it, and what follows from the answers
// to everyone else's. It is filled only from what the player was shown
// (sights.h) and can hold nothing else: the solution and the other hands
// never reach it.
class Notebook {
  public:
    // A seat that does not heed others learns only from its own
    // suggestions.
    explicit Notebook(int suspect = 0, bool heedsOthers = true)
        : suspect_(suspect), heedsOthers_(heedsOthers) {}

    int suspect() const { return suspect_; }

    void takeDeal(const OwnCards& cards);
    // Its own suggestions tell it a card outside the solution, or that every
    // card named and not held is the solution's. Another player's that
    // cannot be disproven says each card named is the solution's or in that
    // player's hand; one that is disproven, that some card named is neither.
    void see(const SuggestionSeen& suggestion);

    bool holds(Card card) const { return state(card) == State::Held; }
    // Known to be the solution's card of its kind.
    bool isIn(Card card) const { return state(card) == State::In; }
    // Could still be the solution's card of its kind.
    bool isCandidate(Card card) const;
    // Can never disprove this seat's suggestions: held, or the solution's.
    bool isFiller(Card card) const { return holds(card) || isIn(card); }
    // Known, from what its suggestions could not disprove, to be in the hand
    // of the player on `suspect` (another than this seat's).
    bool inHandOf(int suspect, Card card) const;

    std::vector<int> candidates(int kind) const;
    int candidateCount(int kind) const;
    // The solutions still possible: the product of the kinds' candidates.
    int solutionsLeft() const;
    // One candidate left of every kind: the accusation is sure.
    bool certain() const;
    // Cards in each hand, the same for every player.
    int handSize() const { return handSize_; }

    // What the notebook says of a card, as a person's notebook shows it:
    // held; shown by the answer to one of its own suggestions; known to be
    // the solution's; ruled out without being shown (the solution's card of
    // its kind is known, or other players' answers leave it out); or still
    // possible.
    enum class Mark : unsigned char { Possible, Held, Shown, Solution, RuledOut };
    Mark mark(Card card) const;
    // The card's number on its own code sheet; 0 before the deal.
    int codeOf(Card card) const;

    // Each of its own suggestions that was disproven: the cards named, by
    // kind, and the card shown.
    struct Answer {
        int named[4];
        Card shown;
    };
    const std::vector<Answer>& answers() const { return answers_; }
    // Every other player's suggestion it heeded, with its answer.
    const std::vector<SuggestionSeen>& othersSeen() const { return others_; }
    // How many cards of the player on `suspect` it knows.
    int knownInHandOf(int suspect) const;

  private:
    enum class State : unsigned char { Unknown, Held, Out, In };

    State state(Card card) const { return states_[card.kind][card.item]; }
    void set(Card card, State state);
    // Draws every conclusion the cards seen allow, until none is left.
    void conclude();
    bool concludeKinds();
    bool concludeFromOthers(const SuggestionSeen& suggestion);

    int suspect_;
    bool heedsOthers_;
    CodeSheet sheet_{};
    bool dealt_ = false;
    int handSize_ = 0;
    State states_[4][kRoomCount + 1] = {};
    // Shown by an answer to its own suggestions.
    bool shown_[4][kRoomCount + 1] = {};
    // Other players' hands as far as known, by suspect.
    bool inHand_[7][4][kRoomCount + 1] = {};
    std::vector<SuggestionSeen> others_;
    std::vector<Answer> answers_;
};
