/*
 * Plays one seat of the board game by weighing how many candidate cards a suggestion is expected
 * to rule out. Knowledge keeps a state for each card and draws conclusions after the deal and
 * after each answer it accepts; Player turns that into answers to the seat's questions. Room worth
 * flows from suggestionValue through roomValue to bestHeading, which divides it by the turns
 * needed to get there. Player tracks its own square, moves left and target between questions, so
 * startTurn, menuShown and dieRolled have to come before the questions that rely on them.
 */
#include "oldsharp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "board/board.h"
#include "computer/routes.h"

namespace oldsharp {

namespace {

// Holds for 0 to 9 only, as the value is added to the character '0'.
std::string digit(int value) {
    return std::string(1, static_cast<char>('0' + value));
}

// Counts this turn's die exactly and later turns at 3.5, the mean of a die. With 8 steps to go and
// a 3 rolled, 5 / 3.5 rounds up to 2, giving 3 turns.
double turnsFor(int steps, int die) {
    if (steps <= die) {
        return 1.0;
    }
    return 1.0 + std::ceil((steps - die) / 3.5);
}

struct Heading {
    int room = 0;
    double worth = 0;
};

// Returns room 0 when no room can be reached. Worths within 1e-9 of each other count as equal, and
// the room fewer steps away then wins.
template <typename Value>
Heading bestHeading(const Board& board, Square at, int die, Value value) {
    Heading best;
    int bestSteps = kNoWay;
    for (int room = 1; room <= kRoomCount; ++room) {
        const int steps = stepsToRoom(board, at, room);
        if (steps >= kNoWay) {
            continue;
        }
        const double worth = value(room) / turnsFor(steps, die);
        if (best.room == 0 || worth > best.worth + 1e-9 ||
            (worth > best.worth - 1e-9 && steps < bestSteps)) {
            best = {room, worth};
            bestSteps = steps;
        }
    }
    return best;
}

// An empty list gives 1 without drawing from the dice, so the sequence of later draws is
// unchanged.
int pickOne(Dice& dice, const std::vector<int>& items) {
    return items.empty() ? 1
                         : items[static_cast<size_t>(dice.below(static_cast<int>(items.size())))];
}

// Expected number of candidates a suggestion rules out, summed over the eight ways the three named
// cards can be in the solution or not. Say the weapon and room are fillers and the suspect is one
// of 4 candidates: a 1/4 chance of ruling out 3 others plus a 3/4 chance of ruling out 1 gives
// 1.5.
double suggestionValue(const Knowledge& knows, int suspect, int weapon, int room) {
    const Card named[3] = {{Suspect, suspect}, {Weapon, weapon}, {Room, room}};
    double inChance[3];
    bool unknown[3];
    for (int i = 0; i < 3; ++i) {
        unknown[i] = false;
        // Tested before isCandidate, which is also true of an In card. A held card gets 1.0 as
        // well, since nobody else can show it.
        if (knows.isFiller(named[i])) {
            inChance[i] = 1.0;
        } else if (!knows.isCandidate(named[i])) {
            inChance[i] = 0.0;
        } else {
            unknown[i] = true;
            // The count is at least 1 here, because the card itself is a candidate.
            inChance[i] = 1.0 / knows.candidateCount(named[i].kind);
        }
    }
    double expected = 0;
    for (int cards = 0; cards < 8; ++cards) {
        double chance = 1.0;
        bool disproves[3];
        for (int i = 0; i < 3; ++i) {
            const bool in = (cards >> i) & 1;
            chance *= in ? inChance[i] : 1.0 - inChance[i];
            disproves[i] = !in;
        }
        if (chance <= 0) {
            continue;
        }
        // Each card is equally likely to be tried first, and the first one in cyclic order that
        // disproves is the one shown. Showing a card already known to be out teaches nothing.
        for (int first = 0; first < 3; ++first) {
            double ruledOut = 0;
            bool shown = false;
            for (int tried = 0; tried < 3 && !shown; ++tried) {
                const int i = (first + tried) % 3;
                if (disproves[i]) {
                    shown = true;
                    ruledOut = unknown[i] ? 1.0 : 0.0;
                }
            }
            // With nothing shown, each unknown card named must be the solution's, which rules out
            // the other candidates of its kind.
            if (!shown) {
                for (int i = 0; i < 3; ++i) {
                    if (unknown[i]) {
                        ruledOut += knows.candidateCount(named[i].kind) - 1;
                    }
                }
            }
            expected += chance * ruledOut / 3.0;
        }
    }
    return expected;
}

// The worth of a room is that of the best suspect and weapon to name there, so it falls as
// Knowledge fills in.
double roomValue(const Knowledge& knows, int room) {
    double best = 0;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            best = std::max(best, suggestionValue(knows, suspect, weapon, room));
        }
    }
    return best;
}

}  // namespace

// The hand is marked before conclude runs, so that held cards no longer count as candidates. The
// sheet is kept to turn the codes in later answers back into cards.
void Knowledge::takeDeal(const OwnCards& cards) {
    for (const Card& card : cards.hand) {
        set(card, State::Held);
    }
    sheet_ = cards.sheet;
    dealt_ = true;
    conclude();
}

// A kind or item out of range is ignored rather than written outside the table.
void Knowledge::set(Card card, State state) {
    if (card.kind >= Suspect && card.kind <= Room && card.item >= 1 &&
        card.item <= itemCount(card.kind)) {
        states_[card.kind][card.item] = state;
    }
}

void Knowledge::see(const SuggestionSeen& suggestion) {
    if (suggestion.suggester != suspect_ || !dealt_) {
        return;
    }
    // A code in range names the card shown, counted from 1 on the sheet. Other codes mean that
    // nobody disproved, so the named cards not in this hand are the solution's.
    if (suggestion.code >= 1 && suggestion.code <= kCardCount) {
        const Card shown = sheet_[static_cast<std::size_t>(suggestion.code - 1)];
        // A held card stays Held: as Out it would no longer be a filler and suggestionValue would
        // expect others to show it.
        if (!holds(shown)) {
            set(shown, State::Out);
        }
    } else {
        for (const Card named : {Card{Suspect, suggestion.suspect}, Card{Weapon, suggestion.weapon},
                                 Card{Room, suggestion.room}}) {
            if (!holds(named)) {
                set(named, State::In);
            }
        }
    }
    conclude();
}

bool Knowledge::isCandidate(Card card) const {
    const State s = state(card);
    return s == State::Unknown || s == State::In;
}

std::vector<int> Knowledge::candidates(int kind) const {
    std::vector<int> items;
    for (int item = 1; item <= itemCount(kind); ++item) {
        if (isCandidate({kind, item})) {
            items.push_back(item);
        }
    }
    return items;
}

int Knowledge::candidateCount(int kind) const {
    return static_cast<int>(candidates(kind).size());
}

bool Knowledge::certain() const {
    return candidateCount(Suspect) == 1 && candidateCount(Weapon) == 1 && candidateCount(Room) == 1;
}

// Works both ways within a kind: a known In card puts the Unknown ones Out, and a sole remaining
// candidate becomes In. Kinds don't affect each other, so one pass is enough.
void Knowledge::conclude() {
    for (int kind = Suspect; kind <= Room; ++kind) {
        int in = 0;
        for (int item = 1; item <= itemCount(kind); ++item) {
            if (state({kind, item}) == State::In) {
                in = item;
            }
        }
        if (in != 0) {
            for (int item = 1; item <= itemCount(kind); ++item) {
                if (item != in && state({kind, item}) == State::Unknown) {
                    set({kind, item}, State::Out);
                }
            }
            continue;
        }
        const std::vector<int> left = candidates(kind);
        if (left.size() == 1) {
            set({kind, left.front()}, State::In);
        }
    }
}

// Reseeding makes the draws between equal choices depend on the turn's seed. Zero moves left tells
// chooseDoor and chooseStep to load the die at their first question.
void Player::startTurn(std::uint64_t seed) {
    dice_ = Dice(seed);
    doing_ = Doing::Nothing;
    target_ = 0;
    movesLeft_ = 0;
    sight_.die = 0;
}

// The menu's square replaces the one tracked while moving, and the target is dropped so that it is
// chosen afresh from there.
void Player::menuShown(const MenuSeen& menu) {
    sight_.menu = menu;
    at_ = menu.at;
    doing_ = Doing::Nothing;
    target_ = 0;
}

std::string Player::answer(const Asked& asked, const Board& board) {
    switch (asked.question) {
        case Question::Menu:
            return std::string(1, chooseMenu(board));
        case Question::Door:
            return chooseDoor(board);
        case Question::Direction:
            return chooseStep(board);
        case Question::SuspectCode:
            // The suspect question settles all three picks at once; the weapon and room questions
            // only read them back, so the suspect has to be asked first.
            if (doing_ == Doing::Suggesting) {
                chooseSuggestion(board);
            } else if (doing_ == Doing::Accusing) {
                chooseAccusation();
            }
            return digit(picked_[Suspect] != 0 ? picked_[Suspect] : 1);
        case Question::WeaponCode:
            return digit(picked_[Weapon] != 0 ? picked_[Weapon] : 1);
        case Question::RoomCode:
            return digit(picked_[Room] != 0 ? picked_[Room] : 1);
        case Question::Confirmation:
            return "y";
        default:
            return std::string();
    }
}

char Player::chooseMenu(const Board& board) {
    const MenuSeen& menu = sight_.menu;
    if (knows_.certain()) {
        doing_ = Doing::Accusing;
        return 'A';
    }
    const int here = roomAt(board, at_);
    // Worth of rolling before the die is known: the best heading for each face, averaged over the
    // six.
    auto byDie = [&]() {
        double worth = 0;
        for (int die = 1; die <= 6; ++die) {
            worth += bestHeading(board, at_, die, [&](int room) { return roomValue(knows_, room); })
                         .worth /
                     6.0;
        }
        return worth;
    };
    if (menu.canSuggest) {
        const double worth = roomValue(knows_, here);
        double elsewhere = menu.canRoll ? byDie() : 0.0;
        if (menu.canUsePassage) {
            elsewhere = std::max(elsewhere, roomValue(knows_, passageTarget(here)));
        }
        // A tie favours suggesting now over moving, but a suggestion that can teach nothing is
        // passed over.
        if (worth > 0 && worth >= elsewhere) {
            doing_ = Doing::Suggesting;
            return 'S';
        }
    }
    // The passage wins ties against the roll, and is taken whatever its worth when rolling is not
    // allowed.
    if (menu.canUsePassage &&
        (!menu.canRoll || roomValue(knows_, passageTarget(here)) >= byDie())) {
        return 'P';
    }
    if (menu.canRoll) {
        doing_ = Doing::Moving;
        return 'R';
    }
    return 'E';
}

// Moves still left stand in for the die, so a target chosen midway is weighed by what remains of
// the roll.
void Player::chooseTarget(const Board& board) {
    const int die = movesLeft_ > 0 ? movesLeft_ : sight_.die;
    target_ = bestHeading(board, at_, die, [&](int room) { return roomValue(knows_, room); }).room;
}

std::string Player::chooseDoor(const Board& board) {
    if (movesLeft_ <= 0) {
        movesLeft_ = sight_.die;
    }
    const int room = roomAt(board, at_);
    if (target_ == 0) {
        chooseTarget(board);
    }
    int door = target_ != 0 ? bestDoor(board, at_, room, target_) : 0;
    const RoomDoors doors = doorsOf(room);
    // Without a target or a door leading to it, the first door with an open exit will do.
    if (door == 0) {
        for (int i = 0; i < doors.count; ++i) {
            if (isOpenAt(board, doors.first[i].exit.x, doors.first[i].exit.y)) {
                door = doors.first[i].number;
                break;
            }
        }
    }
    // Leaving puts the player on the exit square and uses a move, so the next step is reckoned
    // from there.
    if (door >= 1 && door <= doors.count) {
        at_ = doors.first[door - 1].exit;
        --movesLeft_;
    }
    return digit(door != 0 ? door : 1);
}

std::string Player::chooseStep(const Board& board) {
    if (movesLeft_ <= 0) {
        movesLeft_ = sight_.die;
    }
    const int room = roomAt(board, at_);
    // Still in a room when a direction is asked: the walk is taken to start at the first door's
    // exit, at the cost of one move.
    if (room != 0 && doorsOf(room).count > 0) {
        at_ = doorsOf(room).first[0].exit;
        --movesLeft_;
    }
    // A target that can no longer be reached from here is replaced.
    if (target_ == 0 || stepsToRoom(board, at_, target_) >= kNoWay) {
        chooseTarget(board);
    }
    Step steps[4];
    const int count = possibleSteps(board, at_, knows_.suspect(), steps);
    if (count == 0) {
        return "U";
    }
    int chosen = -1;
    if (target_ != 0) {
        const RoomDistances distances(board, target_, at_);
        // One above kNoWay, so that steps with no way on still enter the ties.
        int best = kNoWay + 1;
        std::vector<int> ties;
        for (int i = 0; i < count; ++i) {
            int left = distances.from(steps[i].to);
            // Entering a room ends the move, so any room but the target counts as no way at all.
            if (steps[i].entersRoom != 0) {
                left = steps[i].entersRoom == target_ ? 0 : kNoWay;
            }
            if (left < best) {
                best = left;
                ties.assign(1, i);
            } else if (left == best) {
                ties.push_back(i);
            }
        }
        chosen = pickOne(dice_, ties);
    }
    if (chosen < 0) {
        chosen = dice_.below(count);
    }
    const Step& step = steps[chosen];
    at_ = step.to;
    movesLeft_ = step.entersRoom != 0 ? 0 : movesLeft_ - 1;
    return std::string(1, step.key);
}

void Player::chooseSuggestion(const Board& board) {
    const int room = roomAt(board, at_);
    picked_[Room] = room;
    double best = -1;
    std::vector<std::pair<int, int>> ties;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            double value = suggestionValue(knows_, suspect, weapon, room);
            // The nudge outweighs the 1e-9 tie margin, so the player's own suspect wins among
            // otherwise equal suggestions once it is a filler.
            if (suspect == knows_.suspect() && knows_.isFiller({Suspect, suspect})) {
                value += 1e-3;
            }
            if (value > best + 1e-9) {
                best = value;
                ties.assign(1, {suspect, weapon});
            } else if (value > best - 1e-9) {
                ties.emplace_back(suspect, weapon);
            }
        }
    }
    const auto& pick = ties[static_cast<size_t>(dice_.below(static_cast<int>(ties.size())))];
    picked_[Suspect] = pick.first;
    picked_[Weapon] = pick.second;
}

// chooseMenu starts an accusation only when each kind has one candidate, so these draws have a
// single outcome.
void Player::chooseAccusation() {
    for (int kind = Suspect; kind <= Room; ++kind) {
        picked_[kind] = pickOne(dice_, knows_.candidates(kind));
    }
}

}  // namespace oldsharp
