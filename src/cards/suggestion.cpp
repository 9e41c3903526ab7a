#include "cards/suggestion.h"

#include <iostream>

#include "board/board.h"
#include "board/placement.h"
#include "cards/card.h"
#include "cards/itemquestion.h"
#include "cards/random.h"
#include "console/console.h"
#include "flow/player.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

constexpr int kHeadingColour = 10;
constexpr char kHeading[] = "\n        SUGGESTION:\n\n";

// The suggestion's suspect question has always said it with seven blanks.
ItemQuestion suspectQuestion() {
    ItemQuestion question = itemQuestion(Suspect, kHeadingColour, kHeading);
    question.invalid = "       INVALID SUSPECT!  Press [return] to restart.\n";
    return question;
}

const ItemQuestion kSuspectQuestion = suspectQuestion();
const ItemQuestion kWeaponQuestion = itemQuestion(Weapon, kHeadingColour, kHeading);

// 1/3 and 2/3 rounded to single precision; the draw is compared as a float.
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

// The kind of the first suggested card that neither the solution nor the
// suggester holds, trying from a random kind on in the cycle suspect, weapon,
// room; 0 when no card disproves.
int disprovingKind(const int items[], const Player& solution, const Player& current) {
    const float r = randomFraction();
    const int first = r <= kOneThird ? Suspect : (r <= kTwoThirds ? Weapon : Room);
    for (int tried = 0; tried < 3; ++tried) {
        const int kind = (first - 1 + tried) % 3 + 1;
        const int item = items[kind];
        if (!solution.holdsCard(kind, item) && !current.holdsCard(kind, item)) {
            return kind;
        }
    }
    return 0;
}

}  // namespace

SuggestionShown makeSuggestion(Player& current, const Player& solution, Board& board, Table& table,
                               Player slots[], bool nameShown) {
    // Indexed by kind: items[Suspect], items[Weapon], items[Room].
    int items[4] = {0, 0, 0, 0};
    for (;;) {
        current.canSuggest = false;
        current.canRoll = false;
        current.canUsePassage = false;

        const int room = board[current.getX()][current.getY()].roomNumber();
        if (room < 1 || room > kRoomCount) {
            // Only a token in a room can suggest; anywhere else there is no
            // room to name and nowhere to bring the suspect.
            return SuggestionShown{};
        }

        items[Suspect] = askItem(kSuspectQuestion, current.getSuspect(), board, table);
        items[Weapon] = askItem(kWeaponQuestion, current.getSuspect(), board, table);
        items[Room] = room;

        writeHeading(kHeadingColour, kHeading, table.console());
        std::cout << "\n        " << current.getName() << " suggests that:\n"
                  << "        " << announcedName(Suspect, items[Suspect]) << " used the "
                  << announcedName(Weapon, items[Weapon]) << " in the "
                  << announcedName(Room, items[Room]) << ".\n"
                  << "        Is this correct? (y/n)  ";
        const char answer = readKey(table, {Question::Confirmation, current.getSuspect()});
        if (answer == 'Y' || answer == 'y') {
            break;
        }
        // Anything else starts over under the question, keeping nothing.
    }

    const Square before = board.tokenSquare(items[Suspect]);
    const bool brought =
        !inPlayingArea(before.x, before.y) || board[before.x][before.y].roomNumber() != items[Room];
    placeSuggested(items[Room], items[Suspect], items[Weapon], slots, board);
    redrawBoard(board, table.console());

    const int kind = disprovingKind(items, solution, current);
    SuggestionShown shown{items[Suspect], items[Weapon], items[Room], 0, brought};
    if (kind == 0) {
        std::cout << "\n        Congrats, " << current.getName()
                  << "!  Your suggestion cannot be disproven!\n";
    } else {
        std::cout << "\n        Sorry, " << current.getName();
        shown.code = current.codeNumberOf(kind, items[kind], 0);
        std::cout << ", but I can disprove your suggestion by code number " << shown.code;
        if (nameShown) {
            auto only = table.privateTo(current.getSuspect());
            if (aidColumns(table.console()) > 0) {
                std::cout << " (" << (kind == Suspect ? "" : "the ")
                          << listingName(kind, items[kind]) << ")";
            }
        }
        std::cout << std::endl;
    }
    dropTypedAheadLines(table);
    return shown;
}
