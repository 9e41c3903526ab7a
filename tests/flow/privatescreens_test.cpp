// The private screens after the deal: look away, the hand, the code sheet.
#include "flow/privatescreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cards/deal.h"
#include "cards/listings.h"
#include "cards/random.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/ptygame.h"
#include "support/transcript.h"
#include "table/reads.h"

namespace {

// A three-player game, registered as Ann on suspect 5, Bob on 1, Cid on 3,
// dealt and given code sheets; the picture is a single cell.
class PrivateScreens : public testing::Test {
  protected:
    PrivateScreens() {
        dir.write("graphic_protection.dat", "7 80");
        seedRandom(21);
        for (int j = 0; j <= 6; ++j) {
            slots[j].setCharacter("Computer", j, false);
        }
        slots[5].setCharacter("Ann", 5, true);
        slots[1].setCharacter("Bob", 1, true);
        slots[3].setCharacter("Cid", 3, true);
        DeckEntry suspects[kSuspectCount] = {};
        DeckEntry weapons[kWeaponCount] = {};
        DeckEntry rooms[kRoomCount] = {};
        dealCards(suspects, weapons, rooms, slots, 3);
        makeCodeSheets(suspects, weapons, rooms, slots);
    }

    static std::string picture() { return CLS + "\n\n\n           " + A(7) + "P" + A(7); }

    // The three screens of one player, with the listings taken from the
    // listing members (tested on their own).
    std::string screensOf(Transcript& t, int slot) {
        const Player& p = slots[slot];
        const std::string name = p.getName();
        listHand(p);
        const std::string handLines = t.take();
        listCodeSheet(p);
        const std::string sheetLines = t.take();
        EXPECT_EQ(std::count(handLines.begin(), handLines.end(), '\n'), 6) << name;
        EXPECT_EQ(std::count(sheetLines.begin(), sheetLines.end(), '\n'), 23) << name;
        return picture() + "\n        Will all players but " + name +
               " look away from the screen.\n" +
               "        Once everyone is looking away, and you have your notebook ready,\n" +
               "        " + name + " may press [RETURN]\n" + picture() +
               "        You were dealt the following cards:  \n" + handLines +
               "\n\n        When you are ready to copy your code, press [RETURN]" + picture() +
               "\n\n        Please copy the following code that will be used\n" +
               "        in disproving suggestions:\n\n" + sheetLines +
               "\n\n        When you are finished, please press [RETURN]";
    }

    DataDir dir;
    Player slots[kSlotCount];
};

TEST_F(PrivateScreens, SlotOrderTextsAndReads) {
    // Four reads per player: two on the first screen, one on each other.
    Transcript t(std::string(12, '\n') + "rest");
    const std::string expected = screensOf(t, 1) + screensOf(t, 3) + screensOf(t, 5);
    showPrivateScreens(t.table(), slots);
    EXPECT_EQ(t.take(), expected);
    EXPECT_EQ(t.keysLeft(), "rest");
}

// How far the screens get on a given number of RETURN presses tells how many
// each screen waits for: 2, 1, 1 for every player.
TEST_F(PrivateScreens, ReturnsEachScreenWaitsFor) {
    const int screensShown[] = {1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 9};
    for (int keys = 0; keys < 12; ++keys) {
        Transcript t(std::string(static_cast<size_t>(keys), '\n'));
        EXPECT_THROW(showPrivateScreens(t.table(), slots), InputEnded) << keys;
        const std::string out = t.text();
        int screens = 0;
        for (size_t at = out.find(CLS); at != std::string::npos; at = out.find(CLS, at + 1)) {
            ++screens;
        }
        EXPECT_EQ(screens, screensShown[keys]) << keys << " RETURN presses";
    }
}

// The line end that the last name or character read leaves waiting is taken
// by the first read of the first screen, so the first player presses RETURN
// once there; the next player's first screen needs two.
TEST_F(PrivateScreens, LineEndLeftWaitingCountsOnTheFirstScreenOnly) {
    // The character typed last, then one RETURN per screen of Bob and one
    // for Cid's first screen.
    Transcript t("3\n\n\n\n\n");
    EXPECT_EQ(readKey(t.table(), {Question::Character, kNobody}), '3');
    EXPECT_THROW(showPrivateScreens(t.table(), slots), InputEnded);
    const std::string out = t.text();
    const std::string cidWaits = "        Cid may press [RETURN]\n";
    EXPECT_EQ(out.substr(out.size() - cidWaits.size()), cidWaits);
    EXPECT_EQ(out.find("You were dealt"), out.rfind("You were dealt"));  // Bob's only
}

// On a terminal every screen goes on at one fresh RETURN, the look-away
// screens after the first included, and the line end the character read left
// waiting passes none of them.
TEST_F(PrivateScreens, OnATerminalOneReturnAtEachScreenGoesOn) {
    PtyGame game([this](Table& table) {
        readKey(table, {Question::Character, kNobody});
        showPrivateScreens(table, slots);
    });
    EXPECT_EQ(game.awaitWait(), "");
    game.type("3\n");
    for (const char* name : {"Bob", "Cid", "Ann"}) {
        for (const std::string& prompt :
             {std::string(name) + " may press [RETURN]\n",
              std::string("When you are ready to copy your code, press [RETURN]"),
              std::string("When you are finished, please press [RETURN]")}) {
            SCOPED_TRACE(std::string(name) + ": " + prompt);
            const std::string shown = game.awaitWait();
            EXPECT_FALSE(game.finished());
            EXPECT_EQ(shown.find(CLS), 0u);
            EXPECT_EQ(shown.find(CLS, 1), std::string::npos);  // one screen a RETURN
            ASSERT_GE(shown.size(), prompt.size());
            EXPECT_EQ(shown.substr(shown.size() - prompt.size()), prompt);
            game.type("\n");
        }
    }
    EXPECT_EQ(game.awaitWait(), "");
    EXPECT_TRUE(game.finished());
    EXPECT_FALSE(game.inputEnded());
}

TEST_F(PrivateScreens, NobodyInPlayShowsNothing) {
    for (int j = 1; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, false);
    }
    Transcript t("\n");
    showPrivateScreens(t.table(), slots);
    EXPECT_EQ(t.text(), "");
    EXPECT_EQ(t.keysLeft(), "\n");
}

}  // namespace
