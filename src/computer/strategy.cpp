/*
 * Answers the game's questions for one computer player. A turn runs from `startTurn` through
 * `menuShown` to the questions, and the menu choice is kept in `doing_` so that the later card
 * questions know whether they serve a suggestion or an accusation. The walk questions share a
 * target room, kept from step to step while it can be reached. Sharp play compares the worth of
 * its options through `Outlook`, while casual play follows plain rules and draws; both draw from
 * dice seeded anew each turn.
 */
#include "computer/strategy.h"

#include <algorithm>

#include "board/board.h"
#include "computer/beliefs.h"
#include "computer/outlook.h"
#include "computer/routes.h"

namespace {

// Holds for 0 to 9 only; 12 would give the character '<'.
std::string digit(int value) {
    return std::string(1, static_cast<char>('0' + value));
}

int pickOne(Dice& dice, const std::vector<int>& items) {
    // An empty list gives 1, the first valid number, rather than a draw from nothing.
    return items.empty() ? 1
                         : items[static_cast<size_t>(dice.below(static_cast<int>(items.size())))];
}

}  // namespace

void Strategy::startTurn(std::uint64_t seed) {
    dice_ = Dice(seed);
    doing_ = Doing::Nothing;
    target_ = 0;
    movesLeft_ = 0;
    guessing_ = false;
    // One casual turn in four, settled here for the whole turn so that every menu in it sees the
    // same hunch. It has to follow the seeding, and a sharp seat uses up no draw on it.
    hunch_ = style_ == Style::Casual && dice_.below(4) == 0;
}

// Drops the plan made at an earlier menu, but keeps the dice, the hunch and `guessing_`, which
// last the whole turn.
void Strategy::menuShown(const MenuSeen& menu) {
    at_ = menu.at;
    doing_ = Doing::Nothing;
    target_ = 0;
}

std::string Strategy::answer(const Asked& asked, const PlayerView& view) {
    switch (asked.question) {
        case Question::Menu:
            return std::string(1, chooseMenu(view));
        case Question::Door:
            return chooseDoor(view);
        case Question::Direction:
            return chooseStep(view);
        case Question::SuspectCode:
            // All three cards are picked together at the suspect question; the weapon and room
            // questions only read them back, so the suspect must be asked first.
            if (doing_ == Doing::Suggesting) {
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

char Strategy::chooseMenu(const PlayerView& view) {
    if (style_ == Style::Sharp) {
        return chooseSharpMenu(view);
    }
    const MenuSeen& menu = view.sight.menu;
    const Notebook& knows = view.knows;
    const int solutions = knows.solutionsLeft();
    // Tried in order of preference, accusing first. On a hunch it accuses with two or three
    // solutions left, though nothing is certain.
    if (knows.certain() || (hunch_ && solutions >= 2 && solutions <= 3)) {
        doing_ = Doing::Accusing;
        return 'A';
    }
    if (menu.canSuggest) {
        doing_ = Doing::Suggesting;
        return 'S';
    }
    if (menu.canUsePassage && dice_.below(2) == 0) {
        return 'P';
    }
    if (menu.canRoll) {
        doing_ = Doing::Moving;
        return 'R';
    }
    return 'E';
}

char Strategy::chooseSharpMenu(const PlayerView& view) {
    const MenuSeen& menu = view.sight.menu;
    const Notebook& knows = view.knows;
    if (knows.certain()) {
        doing_ = Doing::Accusing;
        return 'A';
    }
    // A suggestion here or across the passage for sure, or a roll with the
    // chance of a room: each with what it leaves for the next turn.
    const Outlook outlook(view);
    const int here = roomAt(view.board, at_);
    char choice = 'E';
    double best = 0;
    // Suggesting is considered only where the room still has some worth; otherwise the choice
    // stays 'E' and the later options may replace it.
    if (menu.canSuggest && outlook.room(here) > 0) {
        choice = 'S';
        best = outlook.arriving(here);
    }
    if (menu.canUsePassage) {
        const double across = outlook.arriving(passageTarget(here));
        // The small margin keeps rounding from deciding between equals: a tie goes to suggesting
        // before the passage, and to either before rolling.
        if (across > best + 1e-9) {
            choice = 'P';
            best = across;
        }
    }
    // With nothing better found it rolls whatever the roll is worth, so the race below is weighed
    // only when it cannot roll.
    if (menu.canRoll && (choice == 'E' || outlook.rolling(at_) > best + 1e-9)) {
        choice = 'R';
    }
    if (choice == 'S') {
        doing_ = Doing::Suggesting;
    } else if (choice == 'R') {
        doing_ = Doing::Moving;
    } else if (choice == 'E' &&
               raceNow(knows.solutionsLeft(), cardsToRuleOut(knows), view.rivals.inPlay(knows))) {
        // Nothing more to learn this turn, and a rival likely to be sure
        // first.
        doing_ = Doing::Accusing;
        // Tells `chooseAccusation` to take the likeliest solution instead of drawing from the
        // candidates.
        guessing_ = true;
        choice = 'A';
    }
    return choice;
}

void Strategy::chooseTarget(const PlayerView& view) {
    // In mid-walk the steps still left count; before that, the whole roll.
    const int die = movesLeft_ > 0 ? movesLeft_ : view.sight.die;
    if (style_ == Style::Sharp) {
        target_ = Outlook(view).target(at_, die);
        return;
    }
    // The nearest room it has not seen the card of, ties drawn; when it has
    // seen them all, the nearest it has not just come from.
    const std::vector<int>& stood = view.sight.roomsStoodIn;
    const int last = stood.empty() ? 0 : stood.back();
    int bestSteps = kNoWay;
    std::vector<int> nearest;
    // The second pass runs only if the first found no reachable room, and drops the candidate test
    // but still leaves out the last room. Distances of 5, 3 and 3 leave the two rooms at 3 to draw
    // from. A target of 0 means that no room can be reached.
    for (int pass = 0; pass < 2 && nearest.empty(); ++pass) {
        for (int room = 1; room <= kRoomCount; ++room) {
            if (room == last || (pass == 0 && !view.knows.isCandidate({Room, room}))) {
                continue;
            }
            const int steps = stepsToRoom(view.board, at_, room);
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

// The token moves between questions, while `at_` dates from the menu, so both walk questions call
// this before measuring anything.
void Strategy::readWalk(const PlayerView& view) {
    at_ = view.board.tokenSquare(view.knows.suspect());
    movesLeft_ = view.board.movesLeft();
}

std::string Strategy::chooseDoor(const PlayerView& view) {
    readWalk(view);
    const int room = roomAt(view.board, at_);
    if (target_ == 0) {
        chooseTarget(view);
    }
    int door = target_ != 0 ? bestDoor(view.board, at_, room, target_) : 0;
    // This finds a door only when there is no target: with one, `bestDoor` gives 0 just when every
    // exit square is closed, and then door 1 is answered.
    if (door == 0) {
        door = firstOpenDoor(view.board, room);
    }
    return digit(door != 0 ? door : 1);
}

std::string Strategy::chooseStep(const PlayerView& view) {
    readWalk(view);
    // Other tokens can close the way during a walk, so the target is chosen afresh once it is out
    // of reach.
    if (target_ == 0 || stepsToRoom(view.board, at_, target_) >= kNoWay) {
        chooseTarget(view);
    }
    Step steps[4];
    const int count = possibleSteps(view.board, at_, view.knows.suspect(), steps);
    if (count == 0) {
        return "U";  // boxed in: the game ends the movement itself
    }
    int chosen = -1;
    // One casual step in five is drawn from all the possible ones, target or not.
    const bool wander = style_ == Style::Casual && dice_.below(5) == 0;
    if (target_ != 0 && !wander) {
        const RoomDistances distances(view.board, target_, at_);
        // Starts above `kNoWay` so that steps leading nowhere still enter `ties`, which then
        // always holds an index to draw.
        int best = kNoWay + 1;
        std::vector<int> ties;
        for (int i = 0; i < count; ++i) {
            int left = distances.from(steps[i].to);
            // Distances cover corridor squares only, so entries are scored here: the target room
            // gets 0, better than any corridor square's 1 or more, and another room counts as no
            // way, since entering it would not lead to the target.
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
    return std::string(1, steps[chosen].key);
}

void Strategy::chooseSuggestion(const PlayerView& view) {
    const Notebook& knows = view.knows;
    const int room = roomAt(view.board, at_);
    // The room is not a choice: it is the one the token stands in.
    picked_[Room] = room;
    if (style_ == Style::Casual) {
        for (int kind : {Suspect, Weapon}) {
            std::vector<int> unseen;
            for (int item = 1; item <= itemCount(kind); ++item) {
                // Cards known to be in the solution are skipped as well, since naming them teaches
                // nothing new. Once a kind has no unseen card left, any of its items may be drawn.
                if (knows.isCandidate({kind, item}) && !knows.isIn({kind, item})) {
                    unseen.push_back(item);
                }
            }
            picked_[kind] =
                unseen.empty() ? 1 + dice_.below(itemCount(kind)) : pickOne(dice_, unseen);
        }
        return;
    }
    // Naming its own suspect keeps its token here with a suggestion to come
    // next turn: worth what that adds to standing here then.
    const Outlook outlook(view);
    // The extra 0.001 for a filler card is only a nudge, enough to settle near ties in favour of
    // its own suspect.
    const double stay = kNextTurn * (outlook.standing(room, true) - outlook.standing(room, false)) +
                        (knows.isFiller({Suspect, knows.suspect()}) ? 1e-3 : 0.0);
    double best = -1;
    std::vector<std::pair<int, int>> ties;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
            double value = outlook.beliefs().suggestionValue(suspect, weapon, room);
            // Staying is worth something only on top of a suggestion that has a value itself; a
            // worthless one gets no credit for it.
            if (suspect == knows.suspect() && value > 0) {
                value += stay;
            }
            // A pair must be better by more than the margin to clear the list, so values that
            // differ only by rounding are drawn between evenly.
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

void Strategy::chooseAccusation(const PlayerView& view) {
    if (guessing_) {
        // The likeliest of the solutions left.
        Beliefs(view.knows).likeliest(picked_);
        return;
    }
    // When certain, each kind has one candidate left and the draw is settled. On a casual hunch
    // the kinds are drawn separately: with 3, 1 and 1 candidates the accusation is one of three.
    for (int kind = Suspect; kind <= Room; ++kind) {
        picked_[kind] = pickOne(dice_, view.knows.candidates(kind));
    }
}
