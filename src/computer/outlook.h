#pragma once

#include "board/geometry.h"
#include "cards/card.h"
#include "computer/beliefs.h"
#include "computer/strategy.h"

// What a turn later is worth to a sharp seat against the same turn now.
constexpr double kNextTurn = 0.6;

// What a sharp seat expects to gain by each way of playing a turn: a
// suggestion's worth now, plus kNextTurn of what the place it leaves its
// token in is worth at the start of the next. Made afresh for each decision
// from the seat's view.
class Outlook {
  public:
    explicit Outlook(const PlayerView& view);

    const Beliefs& beliefs() const { return beliefs_; }

    // The best suggestion's worth in `room`.
    double room(int room) const { return best_[room]; }

    // Standing in `room` at the start of a turn, a suggestion in hand or
    // not: the best of the suggestion, a passage and a roll, each with what
    // it leaves for the turns after (as if the rooms kept their worth).
    double standing(int room, bool inHand) const;
    // Entering `room` now, suggesting there, and standing there after.
    double arriving(int room) const;
    // Heading for `room`, `steps` away, with `die` moves this turn.
    double heading(int room, int steps, int die) const;
    // A roll to come from the token's square.
    double rolling(Square at) const;
    // The room to head for from `at` with `die` moves: the best heading,
    // the nearest of equals; 0 when none can be reached.
    int target(Square at, int die) const;

  private:
    // The worth of standing in each room, a turn further each round.
    void plan() const;

    const PlayerView& view_;
    Beliefs beliefs_;
    double best_[kRoomCount + 1] = {};
    // The best that names the seat's own suspect: that keeps its token in
    // the room with a suggestion in hand for the next turn.
    double self_[kRoomCount + 1] = {};
    mutable double standing_[kRoomCount + 1][2] = {};
    mutable bool planned_ = false;
};
