/*
 * Chooses a computer's answer to each question of its turn. The menu answer sets doing_, which
 * later tells whether a suspect question belongs to a suggestion or an accusation. During a
 * movement at_, movesLeft_ and target_ carry the token's place, the moves left and the goal from
 * one question to the next, so the questions must arrive in the order of play. A sharp seat weighs
 * its choices by suggestionValue, the number of candidates a suggestion is expected to rule out; a
 * casual one goes mostly by nearness and chance.
 */
#include "computer/strategy.h"

#include <cmath>

#include "board/board.h"
#include "computer/routes.h"

namespace {

int roomAt(const Board& board, Square square) {
    return inPlayingArea(square.x, square.y) ? board[square.x][square.y].roomNumber() : 0;
}

std::string digit(int value) {
    // Valid for 0 to 9 only, which covers the card and door numbers passed here.
    return std::string(1, static_cast<char>('0' + value));
}

// Turns still needed for a room `steps` away with `die` moves this turn.
double turnsFor(int steps, int die) {
    if (steps <= die) {
        return 1.0;
    }
    // Later turns are counted at a die's average of 3.5. For 10 steps with a 3 rolled, 7 remain,
    // so the result is 1 + 2 = 3 turns.
    return 1.0 + std::ceil((steps - die) / 3.5);
}

// The best room to head for from `at` with `die` moves, and its worth per
// turn; `value` gives each room's worth.
struct Heading {
    int room = 0;
    double worth = 0;
};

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
        // Worths within 1e-9 count as equal, so rounding does not decide between them and the
        // shorter way wins. Room 0 comes back when no room can be reached.
        if (best.room == 0 || worth > best.worth + 1e-9 ||
            (worth > best.worth - 1e-9 && steps < bestSteps)) {
            best = {room, worth};
            bestSteps = steps;
        }
    }
    return best;
}

int pickOne(Dice& dice, const std::vector<int>& items) {
    // An empty list gives 1, a number that is valid for every kind, and draws nothing from the
    // dice.
    return items.empty() ? 1
                         : items[static_cast<size_t>(dice.below(static_cast<int>(items.size())))];
}

}  // namespace

double suggestionValue(const SeatKnowledge& knows, int suspect, int weapon, int room) {
    const Card named[3] = {{Suspect, suspect}, {Weapon, weapon}, {Room, room}};
    // Each named card: never disproves (held or in), always does (out), or
    // is in with one chance in the candidates of its kind.
    double inChance[3];
    bool unknown[3];
    for (int i = 0; i < 3; ++i) {
        unknown[i] = false;
        // This test must come before the candidate test, because a card known to be in is a
        // candidate as well.
        if (knows.isFiller(named[i])) {
            inChance[i] = 1.0;  // it never disproves, like a card in
        } else if (!knows.isCandidate(named[i])) {
            inChance[i] = 0.0;
        } else {
            unknown[i] = true;
            // The card is itself a candidate here, so the count is at least 1 and the division is
            // defined.
            inChance[i] = 1.0 / knows.candidateCount(named[i].kind);
        }
    }
    double expected = 0;
    // Each bit of cards says whether one named card is in, so 0 to 7 covers every combination.
    // With suspect and weapon held and 9 candidate rooms, the result is 1/9 * 8 + 8/9 * 1, about
    // 1.78.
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
        // The game starts its search for a disproving card at a random kind and goes round the
        // cycle; each start has a chance of one third.
        for (int first = 0; first < 3; ++first) {
            double ruledOut = 0;
            bool shown = false;
            for (int tried = 0; tried < 3 && !shown; ++tried) {
                const int i = (first + tried) % 3;
                if (disproves[i]) {
                    shown = true;
                    // A card already known to be out teaches nothing when it is shown again.
                    ruledOut = unknown[i] ? 1.0 : 0.0;
                }
            }
            if (!shown) {
                for (int i = 0; i < 3; ++i) {
                    if (unknown[i]) {
                        // With nothing shown, the named card must be the solution's, which rules
                        // out all the other candidates of its kind.
                        ruledOut += knows.candidateCount(named[i].kind) - 1;
                    }
                }
            }
            expected += chance * ruledOut / 3.0;
        }
    }
    return expected;
}

double roomValue(const SeatKnowledge& knows, int room) {
    double best = 0;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            // The seat may name whichever suspect and weapon suit it, so a room is worth its best
            // pair. The result is 0 when no pair can teach anything.
            best = std::max(best, suggestionValue(knows, suspect, weapon, room));
        }
    }
    return best;
}

void Strategy::startTurn(std::uint64_t seed) {
    dice_ = Dice(seed);
    doing_ = Doing::Nothing;
    target_ = 0;
    movesLeft_ = 0;
    // Drawn once, so the hunch holds for the whole turn; a casual seat gets it one turn in four.
    // The style is tested first, so a sharp seat uses no draw here.
    hunch_ = style_ == Style::Casual && dice_.below(4) == 0;
}

void Strategy::menuShown(const MenuSeen& menu) {
    // The menu gives the token's true square and so corrects the place tracked during the last
    // movement.
    at_ = menu.at;
    doing_ = Doing::Nothing;
    target_ = 0;
}

std::string Strategy::answer(const Asked& asked, const SeatView& view) {
    switch (asked.question) {
        case Question::Menu:
            return std::string(1, chooseMenu(view));
        case Question::Door:
            return chooseDoor(view);
        case Question::Direction:
            return chooseStep(view);
        case Question::SuspectCode:
            if (doing_ == Doing::Suggesting) {
                // The suspect question comes first and fills the picks; the weapon and room
                // questions then only read them. A restarted suggestion therefore picks again.
                chooseSuggestion(view);
            } else if (doing_ == Doing::Accusing) {
                chooseAccusation(view);
            }
            return digit(picked_[Suspect] != 0 ? picked_[Suspect] : 1);
        case Question::WeaponCode:
            return digit(picked_[Weapon] != 0 ? picked_[Weapon] : 1);
        case Question::RoomCode:
            return digit(picked_[Room] != 0 ? picked_[Room] : 1);
        case Question::Confirmation:
            return "y";
        default:
            return std::string();  // RETURN, and anything put to nobody
    }
}

char Strategy::chooseMenu(const SeatView& view) {
    const MenuSeen& menu = view.sight.menu;
    const SeatKnowledge& knows = view.knows;
    int solutions = 1;
    for (int kind = Suspect; kind <= Room; ++kind) {
        solutions *= knows.candidateCount(kind);
    }
    // The product counts the solutions still possible. With 1, 1 and 3 candidates a hunch accuses
    // at one chance in three; with 2, 2 and 1 there are 4, too many.
    if (knows.certain() || (hunch_ && solutions >= 2 && solutions <= 3)) {
        doing_ = Doing::Accusing;
        return 'A';
    }
    const int here = roomAt(view.board, at_);
    // What rolling is worth on average, against a room for sure this turn.
    auto byDie = [&]() {
        double worth = 0;
        for (int die = 1; die <= 6; ++die) {
            // Each face of the die has a chance of one sixth, and the best goal may differ from
            // one face to the next.
            worth +=
                bestHeading(view.board, at_, die, [&](int room) { return roomValue(knows, room); })
                    .worth /
                6.0;
        }
        return worth;
    };
    if (menu.canSuggest) {
        bool suggest = true;
        if (style_ == Style::Sharp) {
            // Here for sure, against a better room by passage or die.
            const double worth = roomValue(knows, here);
            double elsewhere = menu.canRoll ? byDie() : 0.0;
            if (menu.canUsePassage) {
                elsewhere = std::max(elsewhere, roomValue(knows, passageTarget(here)));
            }
            // A suggestion that cannot rule anything out is passed over. On equal worth the seat
            // stays, since it gains the same without moving.
            suggest = worth > 0 && worth >= elsewhere;
        }
        if (suggest) {
            doing_ = Doing::Suggesting;
            return 'S';
        }
    }
    if (menu.canUsePassage) {
        bool take = false;
        if (style_ == Style::Casual) {
            take = dice_.below(2) == 0;
        } else {
            // The order matters: byDie searches the board for every face, and it is skipped when
            // rolling is not allowed.
            take = !menu.canRoll || roomValue(knows, passageTarget(here)) >= byDie();
        }
        if (take) {
            return 'P';
        }
    }
    if (menu.canRoll) {
        doing_ = Doing::Moving;
        return 'R';
    }
    return 'E';
}

void Strategy::chooseTarget(const SeatView& view) {
    // movesLeft_ is 0 until the first door or step of a movement sets it, so the shown die stands
    // in.
    const int die = movesLeft_ > 0 ? movesLeft_ : view.sight.die;
    if (style_ == Style::Sharp) {
        target_ = bestHeading(view.board, at_, die, [&](int room) {
                      return roomValue(view.knows, room);
                  }).room;
        return;
    }
    // The nearest room it has not seen the card of, ties drawn; when it has
    // seen them all, the nearest it has not just come from.
    const std::vector<int>& stood = view.sight.roomsStoodIn;
    const int last = stood.empty() ? 0 : stood.back();
    int bestSteps = kNoWay;
    std::vector<int> nearest;
    // The second pass runs only when the first found nothing, and then bestSteps is still kNoWay.
    // It drops the candidate test but still leaves out the last room.
    for (int pass = 0; pass < 2 && nearest.empty(); ++pass) {
        for (int room = 1; room <= kRoomCount; ++room) {
            if (room == last || (pass == 0 && !view.knows.isCandidate({Room, room}))) {
                continue;
            }
            const int steps = stepsToRoom(view.board, at_, room);
            // Starting from kNoWay, this strict comparison keeps out rooms that cannot be reached.
            if (steps < bestSteps) {
                bestSteps = steps;
                nearest.assign(1, room);
            } else if (steps == bestSteps && steps < kNoWay) {
                nearest.push_back(room);
            }
        }
    }
    target_ = nearest.empty() ? 0 : pickOne(dice_, nearest);
}

std::string Strategy::chooseDoor(const SeatView& view) {
    if (movesLeft_ <= 0) {
        // A movement's first question takes over the die; later ones count down from it.
        movesLeft_ = view.sight.die;
    }
    const int room = roomAt(view.board, at_);
    if (target_ == 0) {
        chooseTarget(view);
    }
    int door = target_ != 0 ? bestDoor(view.board, at_, room, target_) : 0;
    const RoomDoors doors = doorsOf(room);
    // Without a goal, or with none of bestDoor's exits open, the first open door is looked for.
    if (door == 0) {
        for (int i = 0; i < doors.count; ++i) {
            if (isOpenAt(view.board, doors.first[i].exit.x, doors.first[i].exit.y)) {
                door = doors.first[i].number;
                break;
            }
        }
    }
    if (door >= 1 && door <= doors.count) {
        // Nothing reports single moves to the seat, so it follows the token itself. Going out
        // costs one move: a die of 4 leaves 3 after the door.
        at_ = doors.first[door - 1].exit;
        --movesLeft_;
    }
    return digit(door != 0 ? door : 1);
}

std::string Strategy::chooseStep(const SeatView& view) {
    if (movesLeft_ <= 0) {
        movesLeft_ = view.sight.die;
    }
    const int room = roomAt(view.board, at_);
    if (room != 0 && doorsOf(room).count > 0) {
        // Left by its only door without a question.
        at_ = doorsOf(room).first[0].exit;
        --movesLeft_;
    }
    // The goal is kept from step to step while a way remains, and chosen again only when other
    // tokens have closed it.
    if (target_ == 0 || stepsToRoom(view.board, at_, target_) >= kNoWay) {
        chooseTarget(view);
    }
    Step steps[4];
    const int count = possibleSteps(view.board, at_, view.knows.suspect(), steps);
    if (count == 0) {
        return "U";  // boxed in: the game ends the movement itself
    }
    int chosen = -1;
    // A casual seat takes a random step one time in five; a sharp seat uses no draw for this.
    const bool wander = style_ == Style::Casual && dice_.below(5) == 0;
    if (target_ != 0 && !wander) {
        const RoomDistances distances(view.board, target_, at_);
        // Starting above kNoWay accepts even a step that leads nowhere, so with count above 0 ties
        // is never empty.
        int best = kNoWay + 1;
        std::vector<int> ties;
        for (int i = 0; i < count; ++i) {
            int left = distances.from(steps[i].to);
            if (steps[i].entersRoom != 0) {
                // The search does not run through rooms, so entries are rated by hand: the goal is
                // 0 steps away, and any other room would end the movement in the wrong place.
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
    // Entering a room ends the movement, whatever the die had left.
    movesLeft_ = step.entersRoom != 0 ? 0 : movesLeft_ - 1;
    return std::string(1, step.key);
}

void Strategy::chooseSuggestion(const SeatView& view) {
    const SeatKnowledge& knows = view.knows;
    const int room = roomAt(view.board, at_);
    picked_[Room] = room;
    if (style_ == Style::Casual) {
        for (int kind : {Suspect, Weapon}) {
            std::vector<int> unseen;
            for (int item = 1; item <= itemCount(kind); ++item) {
                // Leaving out the card known to be in keeps only the unknown ones, whose answer
                // can still teach something.
                if (knows.isCandidate({kind, item}) && !knows.isIn({kind, item})) {
                    unseen.push_back(item);
                }
            }
            picked_[kind] =
                unseen.empty() ? 1 + dice_.below(itemCount(kind)) : pickOne(dice_, unseen);
        }
        return;
    }
    // Values are never below 0, so the first pair is taken even when it is worth nothing, and the
    // draw from ties has something to pick.
    double best = -1;
    std::vector<std::pair<int, int>> ties;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            double value = suggestionValue(knows, suspect, weapon, room);
            // Naming its own suspect keeps its token here with a suggestion
            // to come next turn; only a card that cannot answer is worth it.
            if (suspect == knows.suspect() && knows.isFiller({Suspect, suspect})) {
                // The bonus is far above the 1e-9 tolerance, so such a pair beats one of otherwise
                // equal value. A pair worth 1.5 counts as 1.501.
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

void Strategy::chooseAccusation(const SeatView& view) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        // When the seat is certain each list holds one card and the pick is fixed. On a hunch this
        // draws among the cards still possible.
        picked_[kind] = pickOne(dice_, view.knows.candidates(kind));
    }
}
