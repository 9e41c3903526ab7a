#include "computer/beliefs.h"

#include <algorithm>

namespace {

// By kind, for kindWorth.
constexpr double kAloneWorth[4] = {0, 1.6, 1.0, 4.0};

// Of the three kinds the game may start trying from, how many reach `shown`
// first among the named cards that can disprove (by kind).
int startsShowing(const bool disproves[4], int shownKind) {
    int starts = 0;
    for (int first = Suspect; first <= Room; ++first) {
        for (int tried = 0; tried < 3; ++tried) {
            const int kind = (first - 1 + tried) % 3 + 1;
            if (disproves[kind]) {
                starts += kind == shownKind ? 1 : 0;
                break;
            }
        }
    }
    return starts;
}

// How likely another player's answer was had (suspect, weapon, room) been
// the solution. Nothing disproved it: every card named outside that
// solution is in the suggester's hand. Something did: not all of them are.
double othersAnswer(const Notebook& knows, const SuggestionSeen& seen, const int solution[4],
                    const double inTheirHand[7]) {
    const int named[4] = {0, seen.suspect, seen.weapon, seen.room};
    double allTheirs = 1.0;
    bool allIn = true;
    for (int kind = Suspect; kind <= Room; ++kind) {
        const Card card{kind, named[kind]};
        if (named[kind] == solution[kind]) {
            continue;
        }
        allIn = false;
        if (knows.holds(card)) {
            allTheirs = 0;
        } else if (!knows.inHandOf(seen.suggester, card)) {
            allTheirs *= inTheirHand[seen.suggester];
        }
    }
    if (seen.code == 0) {
        return allTheirs;
    }
    return allIn ? 0.0 : 1.0 - allTheirs;
}

}  // namespace

double kindWorth(int kind) {
    return kind >= Suspect && kind <= Room ? kAloneWorth[kind] : 0.0;
}

Beliefs::Beliefs(const Notebook& knows, bool alone) : knows_(knows) {
    if (alone) {
        for (int kind = Suspect; kind <= Room; ++kind) {
            worth_[kind] = kindWorth(kind);
        }
    }
    // The chance that a card this seat cannot place is in a given other
    // player's hand: that hand's cards not known to be in it, among the
    // cards outside the seat's hand and the solution not known to be there.
    double inTheirHand[7] = {};
    const int hand = knows.handSize();
    for (int p = 1; p <= 6; ++p) {
        const int known = knows.knownInHandOf(p);
        const int pool = kCardCount - 3 - hand - known;
        inTheirHand[p] =
            pool > 0 ? std::clamp(static_cast<double>(hand - known) / pool, 0.05, 1.0) : 1.0;
    }
    double total = 0;
    for (int s : knows.candidates(Suspect)) {
        for (int w : knows.candidates(Weapon)) {
            for (int r : knows.candidates(Room)) {
                const int solution[4] = {0, s, w, r};
                double weight = 1.0;
                for (const Notebook::Answer& answer : knows.answers()) {
                    bool disproves[4] = {false, false, false, false};
                    for (int kind = Suspect; kind <= Room; ++kind) {
                        disproves[kind] = answer.named[kind] != solution[kind] &&
                                          !knows.holds({kind, answer.named[kind]});
                    }
                    weight *= startsShowing(disproves, answer.shown.kind) / 3.0;
                }
                for (const SuggestionSeen& seen : knows.othersSeen()) {
                    weight *= othersAnswer(knows, seen, solution, inTheirHand);
                }
                chance_[s][w][r] = weight;
                total += weight;
            }
        }
    }
    for (int s = 1; s <= kSuspectCount; ++s) {
        for (int w = 1; w <= kWeaponCount; ++w) {
            for (int r = 1; r <= kRoomCount; ++r) {
                double& p = chance_[s][w][r];
                p = total > 0 ? p / total : 0.0;
                suspect_[s] += p;
                weapon_[w] += p;
                room_[r] += p;
                suspectWeapon_[s][w] += p;
                suspectRoom_[s][r] += p;
                weaponRoom_[w][r] += p;
            }
        }
    }
}

double Beliefs::suggestionValue(int suspect, int weapon, int room) const {
    const int named[4] = {0, suspect, weapon, room};
    // A named card in doubt rules itself out when shown; when nothing
    // disproves, its kind's other candidates.
    bool doubt[4] = {false, false, false, false};
    int others[4] = {0, 0, 0, 0};
    for (int kind = Suspect; kind <= Room; ++kind) {
        const Card card{kind, named[kind]};
        doubt[kind] = knows_.isCandidate(card) && !knows_.isIn(card);
        others[kind] = knows_.candidateCount(kind) - 1;
    }
    const double single[4] = {0, suspect_[suspect], weapon_[weapon], room_[room]};
    double expected = 0;
    for (int pattern = 0; pattern < 8; ++pattern) {
        // Bit kind-1 set: that named card is the solution's. The chance of
        // the pattern, by inclusion and exclusion over the joint chances.
        const bool in[4] = {false, (pattern & 1) != 0, (pattern & 2) != 0, (pattern & 4) != 0};
        const double sw = suspectWeapon_[suspect][weapon];
        const double sr = suspectRoom_[suspect][room];
        const double wr = weaponRoom_[weapon][room];
        const double swr = chance_[suspect][weapon][room];
        double p = 0;
        switch (pattern) {
            case 0:
                p = 1 - single[1] - single[2] - single[3] + sw + sr + wr - swr;
                break;
            case 1:
                p = single[1] - sw - sr + swr;
                break;
            case 2:
                p = single[2] - sw - wr + swr;
                break;
            case 4:
                p = single[3] - sr - wr + swr;
                break;
            case 3:
                p = sw - swr;
                break;
            case 5:
                p = sr - swr;
                break;
            case 6:
                p = wr - swr;
                break;
            default:
                p = swr;
                break;
        }
        if (p <= 1e-12) {
            continue;
        }
        bool disproves[4] = {false, false, false, false};
        bool any = false;
        for (int kind = Suspect; kind <= Room; ++kind) {
            disproves[kind] = !in[kind] && !knows_.holds({kind, named[kind]});
            any = any || disproves[kind];
        }
        double ruledOut = 0;
        if (!any) {
            for (int kind = Suspect; kind <= Room; ++kind) {
                ruledOut += doubt[kind] ? worth_[kind] * others[kind] : 0;
            }
        } else {
            for (int kind = Suspect; kind <= Room; ++kind) {
                if (doubt[kind]) {
                    ruledOut += worth_[kind] * startsShowing(disproves, kind) / 3.0;
                }
            }
        }
        expected += p * ruledOut;
    }
    return expected;
}

double Beliefs::roomValue(int room) const {
    double best = 0;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            best = std::max(best, suggestionValue(suspect, weapon, room));
        }
    }
    return best;
}

void Beliefs::likeliest(int picked[4]) const {
    double best = -1;
    for (int s = 1; s <= kSuspectCount; ++s) {
        for (int w = 1; w <= kWeaponCount; ++w) {
            for (int r = 1; r <= kRoomCount; ++r) {
                if (chance_[s][w][r] > best + 1e-12) {
                    best = chance_[s][w][r];
                    picked[Suspect] = s;
                    picked[Weapon] = w;
                    picked[Room] = r;
                }
            }
        }
    }
}
