#include "computer/outlook.h"

#include <algorithm>
#include <array>

#include "computer/routes.h"

namespace {

// How many turns ahead the worth of standing in a room looks.
constexpr int kRounds = 3;

// The share of its worth a room `steps` away keeps, from the start of a turn:
// all of it when the die can reach it this turn, kNextTurn of what is left
// each turn after.
double reachShare(int steps) {
    static const std::array<double, 64> shares = [] {
        std::array<double, 64> table{};
        for (size_t s = 0; s < table.size(); ++s) {
            double share = 0;
            for (size_t die = 1; die <= 6; ++die) {
                share += (die >= s ? 1.0 : kNextTurn * table[s - die]) / 6.0;
            }
            table[s] = s == 0 ? 1.0 : share;
        }
        return table;
    }();
    return shares[static_cast<size_t>(std::clamp(steps, 0, 63))];
}

// A room `steps` away and not reached this turn: a share of its worth to
// come.
double later(double worth, int steps, int die) {
    return kNextTurn * worth * reachShare(steps - die);
}

}  // namespace

Outlook::Outlook(const PlayerView& view)
    : view_(view), beliefs_(view.knows, view.rivals.inPlay(view.knows).empty()) {
    for (int room = 1; room <= kRoomCount; ++room) {
        best_[room] = beliefs_.roomValue(room);
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            self_[room] =
                std::max(self_[room], beliefs_.suggestionValue(view.knows.suspect(), weapon, room));
        }
    }
}

double Outlook::standing(int room, bool inHand) const {
    if (!planned_) {
        plan();
    }
    return standing_[room][inHand ? 1 : 0];
}

double Outlook::arriving(int room) const {
    const double leave = best_[room] + kNextTurn * standing(room, false);
    if (self_[room] <= 0) {
        return leave;
    }
    return std::max(leave, self_[room] + kNextTurn * standing(room, true));
}

double Outlook::heading(int room, int steps, int die) const {
    if (steps >= kNoWay) {
        return 0;
    }
    return steps <= die ? arriving(room) : later(best_[room], steps, die);
}

double Outlook::rolling(Square at) const {
    int steps[kRoomCount + 1];
    for (int room = 1; room <= kRoomCount; ++room) {
        steps[room] = stepsToRoom(view_.board, at, room);
    }
    double worth = 0;
    for (int die = 1; die <= 6; ++die) {
        double best = 0;
        for (int room = 1; room <= kRoomCount; ++room) {
            best = std::max(best, heading(room, steps[room], die));
        }
        worth += best / 6.0;
    }
    return worth;
}

int Outlook::target(Square at, int die) const {
    int target = 0;
    double best = -1;
    int bestSteps = kNoWay;
    for (int room = 1; room <= kRoomCount; ++room) {
        const int steps = stepsToRoom(view_.board, at, room);
        if (steps >= kNoWay) {
            continue;
        }
        const double worth = heading(room, steps, die);
        if (worth > best + 1e-9 || (worth > best - 1e-9 && steps < bestSteps)) {
            target = room;
            best = worth;
            bestSteps = steps;
        }
    }
    return target;
}

void Outlook::plan() const {
    planned_ = true;
    int steps[kRoomCount + 1][kRoomCount + 1];
    for (int room = 1; room <= kRoomCount; ++room) {
        const Square at = suspectSquare(room, view_.knows.suspect());
        for (int other = 1; other <= kRoomCount; ++other) {
            steps[room][other] = stepsToRoom(view_.board, at, other);
        }
    }
    // Round 0 counts each room's suggestion alone; each round after adds
    // what the room it leaves the token in was worth in the round before.
    for (int round = 0; round < kRounds; ++round) {
        double arrive[kRoomCount + 1] = {};
        for (int room = 1; room <= kRoomCount; ++room) {
            arrive[room] = round == 0 ? best_[room] : arriving(room);
        }
        double next[kRoomCount + 1][2] = {};
        for (int room = 1; room <= kRoomCount; ++room) {
            double worth = passageTarget(room) != 0 ? arrive[passageTarget(room)] : 0.0;
            double roll = 0;
            for (int die = 1; die <= 6; ++die) {
                double best = 0;
                for (int other = 1; other <= kRoomCount; ++other) {
                    const int s = steps[room][other];
                    if (s < kNoWay) {
                        best =
                            std::max(best, s <= die ? arrive[other] : later(best_[other], s, die));
                    }
                }
                roll += best / 6.0;
            }
            worth = std::max(worth, roll);
            next[room][0] = worth;
            next[room][1] = std::max(worth, arrive[room]);
        }
        for (int room = 1; room <= kRoomCount; ++room) {
            standing_[room][0] = next[room][0];
            standing_[room][1] = next[room][1];
        }
    }
}
