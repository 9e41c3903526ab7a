#include "computer/rivals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A player's turn, as good play goes: no card ruled out, one, or two (an
// answer that cannot be disproven settles more than one).
constexpr double kNone = 0.2;
constexpr double kOne = 0.7;
constexpr double kTwo = 0.1;

// What a disproven suggestion is taken to rule out for its suggester.
constexpr double kPerAnswer = 0.85;

// Turns looked ahead.
constexpr int kHorizon = 60;

// A rival nearer than this many cards makes a race.
constexpr double kNear = 4.0;

// The chances, by turn 0 to kHorizon, of being sure by then.
std::array<double, kHorizon + 1> sureBy(double needs) {
    // No player ever needs more cards than the game has.
    constexpr int kMostCards = 21;
    const int cards = std::clamp(static_cast<int>(std::ceil(needs - 1e-9)), 0, kMostCards);
    std::array<double, kMostCards + 1> left{};  // by cards still to go
    left[static_cast<size_t>(cards)] = 1.0;
    std::array<double, kHorizon + 1> by{};
    by[0] = left[0];
    for (int turn = 1; turn <= kHorizon; ++turn) {
        std::array<double, kMostCards + 1> next{};
        next[0] = left[0];
        for (size_t c = 1; c <= static_cast<size_t>(cards); ++c) {
            next[c] += left[c] * kNone;
            next[c - 1] += left[c] * kOne;
            next[c >= 2 ? c - 2 : 0] += left[c] * kTwo;
        }
        left = next;
        by[static_cast<size_t>(turn)] = left[0];
    }
    return by;
}

}  // namespace

void Rivals::see(const SuggestionSeen& suggestion) {
    if (suggestion.suggester != self_ && suggestion.suggester >= 1 && suggestion.suggester <= 6) {
        seen_.push_back(suggestion);
    }
}

void Rivals::out(int suspect) {
    if (suspect >= 1 && suspect <= 6) {
        out_[suspect] = true;
    }
}

double Rivals::needs(int suspect, const Notebook& knows) const {
    int answered = 0;
    double settled[4] = {0, 0, 0, 0};  // the chance each kind is settled for them
    bool any = false;
    const double hand = knows.handSize();
    for (const SuggestionSeen& s : seen_) {
        if (s.suggester != suspect) {
            continue;
        }
        any = true;
        if (s.code != 0) {
            ++answered;
            continue;
        }
        const Card named[3] = {{Suspect, s.suspect}, {Weapon, s.weapon}, {Room, s.room}};
        for (const Card& card : named) {
            // Theirs, it settles nothing; the solution's, its kind.
            double chance = 0.5;
            if (knows.isIn(card)) {
                chance = 1.0;
            } else if (knows.inHandOf(suspect, card) || !knows.isCandidate(card)) {
                chance = 0.0;
            }
            settled[card.kind] = std::max(settled[card.kind], chance);
        }
    }
    if (!any) {
        return 1e9;
    }
    // Their unknowns of each kind, on average: all but their share of the
    // cards outside the solution.
    double open = 0;
    double all = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        const double n = itemCount(kind);
        const double unknown = n - hand * (n - 1) / (kCardCount - 3);
        all += unknown - 1;
        open += (1 - settled[kind]) * (unknown - 1);
    }
    // Their answers ruled out cards of the kinds still open, in proportion.
    return std::max(0.0, open - kPerAnswer * answered * (all > 0 ? open / all : 0));
}

std::vector<double> Rivals::inPlay(const Notebook& knows) const {
    std::vector<double> near;
    for (int suspect = 1; suspect <= 6; ++suspect) {
        if (suspect == self_ || out_[suspect]) {
            continue;
        }
        const double n = needs(suspect, knows);
        if (n < 1e8) {
            near.push_back(n);
        }
    }
    return near;
}

int cardsToRuleOut(const Notebook& knows) {
    int cards = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        cards += knows.candidateCount(kind) - 1;
    }
    return cards;
}

double chanceSureWithin(double needs, int turns) {
    return sureBy(needs)[static_cast<size_t>(std::clamp(turns, 0, kHorizon))];
}

namespace {

// The chance that no rival is sure within `turns` of their turns; a rival
// who would be sure already is taken to be one card away.
double noneSureWithin(const std::vector<std::array<double, kHorizon + 1>>& rivals, int turns) {
    double chance = 1.0;
    for (const auto& by : rivals) {
        chance *= 1.0 - by[static_cast<size_t>(std::clamp(turns, 0, kHorizon))];
    }
    return chance;
}

std::vector<std::array<double, kHorizon + 1>> rivalsSureBy(const std::vector<double>& theirs) {
    std::vector<std::array<double, kHorizon + 1>> rivals;
    for (double needs : theirs) {
        rivals.push_back(sureBy(std::max(1.0, needs)));
    }
    return rivals;
}

}  // namespace

double chanceFirst(double mine, const std::vector<double>& theirs) {
    const auto me = sureBy(mine);
    const auto rivals = rivalsSureBy(theirs);
    double chance = me[0];
    for (int t = 1; t <= kHorizon; ++t) {
        chance += (me[static_cast<size_t>(t)] - me[static_cast<size_t>(t - 1)]) *
                  noneSureWithin(rivals, t);
    }
    return chance;
}

bool raceNow(int solutions, double mine, const std::vector<double>& theirs) {
    if (solutions < 2 || theirs.empty() ||
        *std::min_element(theirs.begin(), theirs.end()) > kNear) {
        return false;
    }
    const auto rivals = rivalsSureBy(theirs);
    // Its own cards to rule out, by turn: each card ruled out leaves fewer
    // solutions to guess among, as many as `solutions` to the power of the
    // share of cards still left.
    const int cards = std::max(1, static_cast<int>(std::ceil(mine - 1e-9)));
    auto guessWith = [&](size_t left) {
        return std::pow(static_cast<double>(solutions), -static_cast<double>(left) / cards);
    };
    std::vector<double> left(static_cast<size_t>(cards) + 1, 0.0);
    left[static_cast<size_t>(cards)] = 1.0;
    // Waiting k turns, sure by then or guessing then among the solutions
    // left.
    double best = 0;
    double sureFirst = 0;
    for (int k = 1; k <= kHorizon; ++k) {
        std::vector<double> next(left.size(), 0.0);
        for (size_t c = 1; c < left.size(); ++c) {
            next[c] += left[c] * kNone;
            next[c - 1] += left[c] * kOne;
            next[c >= 2 ? c - 2 : 0] += left[c] * kTwo;
        }
        const double none = noneSureWithin(rivals, k);
        sureFirst += next[0] * none;
        next[0] = 0;  // those games are won; the rest play on
        double thenGuess = 0;
        for (size_t c = 1; c < next.size(); ++c) {
            thenGuess += next[c] * guessWith(c);
        }
        best = std::max(best, sureFirst + none * thenGuess);
        left = next;
    }
    return guessWith(static_cast<size_t>(cards)) > best;
}
