/*
 * Asks one numbered question of a suggestion or an accusation and repeats it until the answer is
 * usable. A table holds the fixed text, menu and digit count for each kind. itemQuestion copies a
 * row and adds the caller's heading; askItem then loops through heading, menu, key and redraw.
 */
#include "cards/itemquestion.h"

#include <iostream>

#include "board/board.h"
#include "cards/card.h"
#include "cards/pickers.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// Indexed by kind - 1.
const ItemQuestion kItemQuestions[3] = {
    {0, nullptr, "        Suspects:\n", showSuspectMenu,
     "\n        Enter suspect code:  ", "        INVALID SUSPECT!  Press [return] to restart.\n",
     kSuspectCount, Question::SuspectCode},
    {0, nullptr, "        Weapons:\n", showWeaponMenu, "\n        Enter weapon code:  ",
     "        INVALID WEAPON!  Press [return] to restart.\n", kWeaponCount, Question::WeaponCode},
    {0, nullptr, "        Rooms:\n", showRoomMenu, "\n        Enter room code:  ",
     "        INVALID ROOM!  Press [return] to restart.\n", kRoomCount, Question::RoomCode},
};

}  // namespace

ItemQuestion itemQuestion(int kind, int headingColour, const char* heading) {
    // The kind must be 1 to 3, as nothing checks it here. Working on a copy of the row leaves the
    // table unchanged.
    ItemQuestion question = kItemQuestions[kind - 1];
    question.headingColour = headingColour;
    question.heading = heading;
    return question;
}

void writeHeading(int colour, const char* heading, Console& console) {
    setTextAttribute(console, colour);
    std::cout << heading;
    setTextAttribute(console, 7);
}

int askItem(const ItemQuestion& question, int player, const Board& board, Table& table) {
    for (;;) {
        writeHeading(question.headingColour, question.heading, table.console());
        std::cout << question.title;
        question.showMenu();
        std::cout << question.prompt;
        const char answer = readKey(table, {question.question, player});
        // With a count of 6 the upper bound is '7', so '1' to '6' pass while '0' and letters fail.
        const bool valid = answer >= '1' && answer < '1' + question.count;
        if (!valid) {
            std::cout << question.invalid;
            // The wait has to come before the redraw, which would clear the message unread.
            waitForReturn(table, ReturnWait::AfterAnswer, player);
        }
        redrawBoard(board, table.console());
        if (valid) {
            return answer - '0';
        }
    }
}
