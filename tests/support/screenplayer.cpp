/*
 * Answers a game's prompts from a plan, choosing each line by how the latest output ends. Each
 * call to answer first strips the journal notice and notes any hand shown, then matches the
 * prompts in turn; turn menus go to atMenu and code prompts to code. The hands collected on the
 * way decide what an accusation names, so output has to be passed in from the start and in order.
 * Counters for registrations, menus, steps and confirmations carry the plan's progress from call
 * to call.
 */
#include "support/screenplayer.h"

#include <gtest/gtest.h>

#include <utility>

#include "cards/card.h"
#include "support/screentext.h"

const std::string kJournalNotice =
    "\n        This game's journal could not be written; it is no longer kept.\n        ";

namespace {

// More answers than any of the whole games needs: a game going round in
// circles.
constexpr int kAnswerLimit = 400;

const char* const kCodePrompts[3] = {
    "Enter suspect code:  ", "Enter weapon code:  ", "Enter room code:  "};

std::string line(int code) {
    return std::to_string(code) + "\n";
}

}  // namespace

ScreenPlayer::ScreenPlayer(Plan plan) : plan_(std::move(plan)) {}

std::string ScreenPlayer::answer(std::string shown) {
    // The notice can follow a prompt, and left in place it would hide the ending that the tests
    // below look for.
    const size_t notice = shown.find(kJournalNotice);
    if (notice != std::string::npos) {
        shown.erase(notice, kJournalNotice.size());
    }
    if (++answers_ > kAnswerLimit) {
        ADD_FAILURE() << "a game that asks without end; last screen:\n" << shown;
        return std::string();
    }
    // Done before any prompt is matched, so a hand shown together with a code prompt already
    // counts for that answer.
    noteHand(shown);
    if (endsWith(shown, "Take it up (y/n)?  ")) {
        return "y\n";
    }
    if (endsWith(shown, "(y/n, default yes):  ")) {
        return "n\n";
    }
    if (endsWith(shown, "no spaces):  ") || endsWith(shown, "desired character:  ")) {
        // With two registration entries, the first two such prompts take them and the third gets
        // "x".
        return registered_ < plan_.registration.size() ? plan_.registration[registered_++] + "\n"
                                                       : "x\n";
    }
    if (endsWith(shown, "Selection:  ")) {
        return atMenu(shown);
    }
    if (endsWith(shown, "Please enter direction:  ")) {
        if (step_ >= plan_.path.size()) {
            ADD_FAILURE() << "asked for a direction past the end of the path";
            return std::string();
        }
        return std::string(1, plan_.path[step_++]) + "\n";
    }
    for (int kind = Suspect; kind <= Room; ++kind) {
        if (endsWith(shown, kCodePrompts[kind - 1])) {
            return code(kind);
        }
    }
    if (endsWith(shown, "(y/n)  ")) {
        // The count moves on at the confirmation, so the codes asked for between two confirmations
        // are all taken from the same hand.
        ++accusations_;
        return "y\n";
    }
    return "\n";  // every other wait is for RETURN
}

int ScreenPlayer::solution(int kind) const {
    // Takes the lowest item not held: with 1 and 2 held and 3 not, the result is 3.
    for (int item = 1; item <= itemCount(kind); ++item) {
        if (held_.count(listingName(kind, item)) == 0) {
            return item;
        }
    }
    return 0;
}

// A hand is listed under its heading, a card a line, up to the blank line.
void ScreenPlayer::noteHand(const std::string& shown) {
    const std::string head = "You were dealt the following cards:  \n";
    const size_t at = shown.find(head);
    if (at == std::string::npos) {
        return;
    }
    std::vector<std::string> hand;
    size_t from = at + head.size();
    // Each card line starts with eight columns of indent, cut off here: a line of 12 characters
    // yields a name of 4. A line of eight characters or fewer ends the hand.
    for (size_t end = shown.find('\n', from); end != std::string::npos && end > from + 8;
         from = end + 1, end = shown.find('\n', from)) {
        hand.push_back(shown.substr(from + 8, end - from - 8));
    }
    // Copied into the set first, because the move on the next line gives the vector's contents
    // away.
    held_.insert(hand.begin(), hand.end());
    hands_.push_back(std::move(hand));
}

std::string ScreenPlayer::atMenu(const std::string& shown) {
    // With menusBeforeCut at 2, menus 0 and 1 are answered and the third gets the empty answer
    // that ends the input. The count starts at 0, so a negative setting never matches.
    if (menus_++ == plan_.menusBeforeCut) {
        return std::string();
    }
    switch (plan_.atMenu) {
        case AtMenu::Accuse:
            return "A\n";
        case AtMenu::EndTurn:
            return "E\n";
        case AtMenu::Walk:
            break;
    }
    if (!contains(shown, "        " + plan_.walker + ":\n")) {
        return "E\n";
    }
    if (contains(shown, "Make a [S]uggestion") && !suggested_) {
        suggested_ = true;
        return "S\n";
    }
    // Once the suggestion has been made, the walker's next menu leads to the accusation, and
    // accusing_ switches code() from the suggested cards to the accused ones.
    if (suggested_) {
        accusing_ = true;
        return "A\n";
    }
    return contains(shown, "[R]oll the die") ? "R\n" : "E\n";
}

// The codes of a suggestion while the walker has not accused, else of the
// accusation.
std::string ScreenPlayer::code(int kind) {
    if (plan_.atMenu == AtMenu::Walk && !accusing_) {
        if (kind == Room) {
            ADD_FAILURE() << "a suggestion asked for a room";
            return std::string();
        }
        return line(kind == Suspect ? plan_.suggestedSuspect : plan_.suggestedWeapon);
    }
    return line(accused(kind));
}

int ScreenPlayer::accused(int kind) const {
    if (plan_.accusation == Accusation::Solution) {
        return solution(kind);
    }
    // Goes round by remainder: with hands {0, 1}, the third accusation uses hand 0 again. The list
    // needs at least one entry, since its size is the divisor.
    const size_t index = plan_.accusersHand[accusations_ % plan_.accusersHand.size()];
    if (index >= hands_.size() || hands_[index].empty()) {
        ADD_FAILURE() << "an accusation by a hand this screen was not shown";
        return 1;
    }
    const std::string& own = hands_[index].front();
    for (int k = Suspect; k <= Room; ++k) {
        for (int item = 1; item <= itemCount(k); ++item) {
            if (own == listingName(k, item)) {
                if (k == kind) {
                    return item;
                }
                // Only the prompt for the card's own kind gets the card. If it is item 2 of the
                // weapons, the weapon prompt gets 2 and the other two get the solution or 1.
                return plan_.accusation == Accusation::OwnCardElseSolution ? solution(kind) : 1;
            }
        }
    }
    ADD_FAILURE() << "a card of no listing: " << own;
    return 1;
}
