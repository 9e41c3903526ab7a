#include "computer/beliefs.h"

#include <algorithm>

namespace {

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

}  // namespace

Beliefs::Beliefs(const Notebook& knows) : knows_(knows) {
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
                ruledOut += doubt[kind] ? others[kind] : 0;
            }
        } else {
            for (int kind = Suspect; kind <= Room; ++kind) {
                if (doubt[kind]) {
                    ruledOut += startsShowing(disproves, kind) / 3.0;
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
