#pragma once

#include <vector>

#include "computer/notebook.h"
#include "computer/sights.h"

// How near the other players seem to the solution, read only from what the
// table shows of them: the suggestions they make, which of them could not be
// disproven, and who is out of play. And the odds of a race between players
// who each still have cards to rule out.
class Rivals {
  public:
    explicit Rivals(int self = 0) : self_(self) {}

    // Another player's suggestion; this seat's own are left out.
    void see(const SuggestionSeen& suggestion);
    void out(int suspect);

    // The cards the player on `suspect` seems still to have to rule out
    // before being sure, weighed with what this seat knows of the cards; a
    // player who has made no suggestion is taken to be far.
    double needs(int suspect, const Notebook& knows) const;
    // The same for each player in play who has made a suggestion.
    std::vector<double> inPlay(const Notebook& knows) const;

  private:
    int self_;
    std::vector<SuggestionSeen> seen_;
    bool out_[7] = {};
};

// The cards this seat has still to rule out: its candidates beyond one of
// each kind.
int cardsToRuleOut(const Notebook& knows);

// The chance that a player who still has `needs` cards to rule out is sure
// within `turns` turns, at the pace a player who suggests well keeps.
double chanceSureWithin(double needs, int turns);

// The chance that this seat, with `mine` cards left to rule out, is sure
// before each rival with theirs, the rivals playing a turn first.
double chanceFirst(double mine, const std::vector<double>& theirs);

// Whether to accuse now among `solutions` still possible, at the end of a
// turn: when that wins more often than waiting to be sure, or waiting a few
// turns and guessing then, against rivals this close. Never while no rival
// is near.
bool raceNow(int solutions, double mine, const std::vector<double>& theirs);
