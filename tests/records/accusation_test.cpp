// The accusation: naming the three cards, confirming, and the verdict.
#include "records/accusation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.h"
#include "cards/card.h"
#include "cards/pickers.h"
#include "flow/player.h"
#include "support/dialogue.h"
#include "support/handboard.h"
#include "support/transcript.h"

namespace {

// The expected menus are printed by the game's own functions, so the tests here check where a menu
// appears and not its wording.
std::string printed(void (*show)()) {
    Transcript screen;
    show();
    return screen.text();
}

// Starts the three questions and the announcement alike, so a step that lost its heading fails in
// whichever test reaches it.
std::string heading() {
    return A(4) + "\n        ACCUSATION:\n\n" + A(7);
}

// Builds one whole step as the player sees it: heading, title, menu, then the prompt. With
// "weapon" as `what` it ends in "Enter weapon code:  ".
std::string question(const std::string& title, void (*menu)(), const std::string& what) {
    return heading() + "        " + title + ":\n" + printed(menu) + "\n        Enter " + what +
           " code:  ";
}

std::string suspectQuestion() {
    return question("Suspects", showSuspectMenu, "suspect");
}
std::string weaponQuestion() {
    return question("Weapons", showWeaponMenu, "weapon");
}
std::string roomQuestion() {
    return question("Rooms", showRoomMenu, "room");
}

// `accused` is the full phrase with its full stop, such as "Prof. Vane of using the Cord in the
// Gallery." The name Ann is fixed, so this fits only the player that Table sets up.
std::string announcement(const std::string& accused) {
    return heading() + "\n        Ann accuses:\n        " + accused + "\n" +
           "        Is this correct? Remember, if your accusation is wrong\n" +
           "        you will no longer be allowed to play.  (y/n)  ";
}

const std::string kCorrect = "\n        Ann has correctly guessed the solution!\n";
const std::string kWrong =
    "\n        Sorry Ann, but your accusation was incorrect.\n"
    "        You may no longer play.\n";

// Ann plays Miss Fairfax and stands in the Loft, away from her starting
// square; the solution is Prof. Vane with the Crossbow in the Gallery.
struct Table {
    Board board = handBoard();
    Player solution;
    Player ann;
    bool gameOver = false;

    // Ann holds suspect 1, weapon 6 and room 9, none of them in the solution 2, 3, 7. Some wrong
    // accusations below name a card from her own hand.
    Table() {
        solution.addCard(Suspect, 2);
        solution.addCard(Weapon, 3);
        solution.addCard(Room, 7);
        ann.setCharacter("Ann", 5, true);
        putInRoom(board, ann, 6);
        ann.addCard(Suspect, 1);
        ann.addCard(Weapon, 6);
        ann.addCard(Room, 9);
        // Each row gets a different item, so a code sheet that was reset or shifted would show in
        // expectSameCards.
        for (int i = 0; i < kCardCount; ++i) {
            ann.codeSheet[i] = {Room, i + 1};
        }
        // The first three flags start as the opposite of what a wrong accusation leaves, so each
        // change can be seen. movedBySuggestion must come through as it is.
        ann.canRoll = true;
        ann.canSuggest = false;
        ann.canUsePassage = true;
        ann.movedBySuggestion = true;
    }

    // The accusation works on the members themselves, so tests read its effects from ann, gameOver
    // and board afterwards. The return value holds the cards that were confirmed.
    AccusationMade accuse(Transcript& screen) {
        return makeAccusation(solution, ann, gameOver, board, screen.table());
    }

    // Printed before a step that follows an accepted code or an error. Tests take it once, before
    // the accusation, which holds because no token moves meanwhile.
    std::string redraw() const { return CLS + drawn(board); }
};

// The counts are compared as well as the single cards, since holdsCard alone would not notice a
// card held twice.
void expectSameCards(const Player& a, const Player& b) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            EXPECT_EQ(a.holdsCard(kind, item), b.holdsCard(kind, item)) << kind << "/" << item;
        }
        EXPECT_EQ(a.cardsOfKind(kind).size(), b.cardsOfKind(kind).size());
    }
    for (int i = 0; i < kCardCount; ++i) {
        EXPECT_EQ(a.codeSheet[i].kind, b.codeSheet[i].kind);
        EXPECT_EQ(a.codeSheet[i].item, b.codeSheet[i].item);
    }
}

TEST(Accusation, CorrectAccusationEndsTheGameUnderFreshBoards) {
    Table table;
    const Board before = table.board;
    const Player annBefore = table.ann;
    const std::string redraw = table.redraw();
    Transcript screen;
    // Each pair is the text expected up to a wait and the keys then typed. The first question
    // comes without a redraw, the later ones after one.
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "2\n"},
            {redraw + weaponQuestion(), "3\n"},
            {redraw + roomQuestion(), "7\n"},
            {redraw + announcement("Prof. Vane of using the Crossbow in the Gallery."), "y\n"},
        });
    table.accuse(screen);

    // What is printed after the last answer: the verdict and nothing more.
    EXPECT_EQ(dialogue.rest(), kCorrect);
    EXPECT_TRUE(table.gameOver);
    EXPECT_TRUE(table.ann.isInPlay());
    EXPECT_TRUE(table.ann.canRoll);  // the turn loop clears the flags
    EXPECT_EQ(table.ann.getX(), annBefore.getX());
    EXPECT_EQ(table.ann.getY(), annBefore.getY());
    EXPECT_TRUE(sameBoard(table.board, before));
}

// Each keys a whole accusation, confirmed; at least one card is wrong.
struct WrongCase {
    // Suspect, weapon, room and the answer, one on each line.
    const char* keys;
    const char* accused;
};

// The first three have one wrong card each, in turn the suspect, the weapon and the room, so no
// kind can go unchecked. The last has all three wrong. The capital Y must confirm as well.
const WrongCase kWrongCases[] = {
    {"1\n3\n7\ny\n", "Col. Bramley of using the Crossbow in the Gallery."},
    {"2\n4\n7\nY\n", "Prof. Vane of using the Cord in the Gallery."},
    {"2\n3\n9\ny\n", "Prof. Vane of using the Crossbow in the Parlor."},
    {"6\n5\n5\ny\n", "Ms Ashby of using the Fire Iron in the Gameroom."},
};

TEST(Accusation, WrongAccusationPutsThePlayerOutWhereTheTokenStands) {
    for (const WrongCase& c : kWrongCases) {
        SCOPED_TRACE(c.accused);
        Table table;
        const Board before = table.board;
        const Player annBefore = table.ann;
        Transcript screen(c.keys);
        table.accuse(screen);

        const std::string text = screen.text();
        const std::string end = announcement(c.accused) + kWrong;
        // Only the tail is compared. The min keeps the start from wrapping below zero: a text of
        // 10 characters against a longer end gives 10 - 10 = 0, so the whole text is compared and
        // shown in the failure.
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end);
        EXPECT_FALSE(table.gameOver);

        const Player& ann = table.ann;
        EXPECT_FALSE(ann.isInPlay());
        // Table set this to false, so the accusation itself turned it on while it took away the
        // roll and the passage.
        EXPECT_TRUE(ann.canSuggest);
        EXPECT_FALSE(ann.canRoll);
        EXPECT_FALSE(ann.canUsePassage);
        EXPECT_EQ(ann.movedBySuggestion, annBefore.movedBySuggestion);
        EXPECT_EQ(ann.getName(), "Ann");
        EXPECT_EQ(ann.getSuspect(), 5);
        EXPECT_EQ(ann.getColour(), annBefore.getColour());
        EXPECT_EQ(ann.getTurnOrder(), annBefore.getTurnOrder());
        EXPECT_EQ(ann.getX(), annBefore.getX());
        EXPECT_EQ(ann.getY(), annBefore.getY());
        expectSameCards(ann, annBefore);
        EXPECT_TRUE(sameBoard(table.board, before));
    }
}

// A code is a single digit, so "12" answers two questions: suspect 1, then weapon 2. The weapon
// question is still printed, but the room question follows it with no wait between.
TEST(Accusation, SuspectAndWeaponTypedOnOneLine) {
    Table table;
    const std::string redraw = table.redraw();
    Transcript screen;
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "12\n"},
            {redraw + weaponQuestion() + redraw + roomQuestion(), "4\n"},
            {redraw + announcement("Col. Bramley of using the Paperweight in the Attic."), "y\n"},
        });
    table.accuse(screen);
    EXPECT_EQ(dialogue.rest(), kWrong);
}

// "10" is room 1, the Drawing Room, and then a 0 that answers the question of whether this is
// correct. Anything but a yes drops the round, so the suspect is asked for again.
TEST(Accusation, ZeroTypedAfterTheRoomAnswersTheQuestionAndStartsOver) {
    Table table;
    const std::string redraw = table.redraw();
    Transcript screen;
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "2\n"},
            {redraw + weaponQuestion(), "3\n"},
            {redraw + roomQuestion(), "10\n"},
            // No clear screen: the new heading follows the question.
            {redraw + announcement("Prof. Vane of using the Crossbow in the Drawing Room.") +
                 suspectQuestion(),
             "2\n"},
            {redraw + weaponQuestion(), "3\n"},
            {redraw + roomQuestion(), "7\n"},
            {redraw + announcement("Prof. Vane of using the Crossbow in the Gallery."), "y\n"},
        });
    // Looks at the state at every wait, also after the dropped round, to show that nothing is
    // decided before the yes.
    dialogue.atEachWait([&] {
        EXPECT_FALSE(table.gameOver);
        EXPECT_TRUE(table.ann.isInPlay());
    });
    const AccusationMade made = table.accuse(screen);
    EXPECT_EQ(dialogue.rest(), kCorrect);
    EXPECT_TRUE(table.gameOver);
    // The cards confirmed, not those of the round answered again.
    EXPECT_EQ(made.suspect, 2);
    EXPECT_EQ(made.weapon, 3);
    // Both rounds named suspect 2 and weapon 3. Only the room tells them apart: 1 in the dropped
    // round, 7 in the confirmed one.
    EXPECT_EQ(made.room, 7);
}

// Tries letters, a 0 and a 7, one past the last suspect. After an error the cards already chosen
// stand and only the failed step is asked again, whereas the "n" at the end goes back to the
// suspect, without a redraw.
TEST(Accusation, WrongCodeWaitsForReturnThenAsksTheSameStepAgain) {
    Table table;
    const std::string redraw = table.redraw();
    Transcript screen;
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "a\n"},
            {"        INVALID SUSPECT!  Press [return] to restart.\n", "\n"},
            {redraw + suspectQuestion(), "7\n"},
            {"        INVALID SUSPECT!  Press [return] to restart.\n", "\n"},
            {redraw + suspectQuestion(), "2\n"},
            {redraw + weaponQuestion(), "0\n"},
            {"        INVALID WEAPON!  Press [return] to restart.\n", "\n"},
            {redraw + weaponQuestion(), "3\n"},
            {redraw + roomQuestion(), "x\n"},
            {"        INVALID ROOM!  Press [return] to restart.\n", "\n"},
            {redraw + roomQuestion(), "0\n"},
            {"        INVALID ROOM!  Press [return] to restart.\n", "\n"},
            {redraw + roomQuestion(), "9\n"},
            {redraw + announcement("Prof. Vane of using the Crossbow in the Parlor."), "n\n"},
            {suspectQuestion(), "2\n"},
            {redraw + weaponQuestion(), "3\n"},
            {redraw + roomQuestion(), "7\n"},
            {redraw + announcement("Prof. Vane of using the Crossbow in the Gallery."), "y\n"},
        });
    table.accuse(screen);
    EXPECT_EQ(dialogue.rest(), kCorrect);
}

}  // namespace
