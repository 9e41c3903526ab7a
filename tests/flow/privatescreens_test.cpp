// The private screens after the deal: look away, the hand, the code sheet.
#include "flow/privatescreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cards/deal.h"
#include "cards/listings.h"
#include "cards/random.h"
#include "computer/personnotebooks.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/ptygame.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/reads.h"
#include "table/table.h"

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

// What an 80 x 24 terminal shows at each wait for RETURN while the cards are
// shown again, with the shipped picture, one RETURN typed at each.
std::vector<std::string> screensShownAgain(Player slots[], const Player& player,
                                           const std::vector<SuggestionSeen>& seen) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(80, 24);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    TerminalScreen terminal(80, 24);
    std::vector<std::string> waits;
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    LiveKeyboard keyboard(
        [&] {
            screen.flushPending();
            terminal.feed(sink);
            sink.clear();
            return std::string();
        },
        [&](const std::string&) {
            waits.push_back(terminal.text());
            return std::string("\n");
        });
    keyboard.install();
    {
        Table table(console);
        PersonNotebooks notebooks(table);
        peopleGetCards(table, player.getSuspect(), cardsShown(player));
        for (const SuggestionSeen& suggestion : seen) {
            peopleSeeSuggestion(table, suggestion);
        }
        showCardsAgain(table, player, slots);
    }
    keyboard.uninstall();
    std::cout.rdbuf(oldOut);
    return waits;
}

// Shown again, the cards end with the notebook, whole at 80 x 24 with a row to
// spare: Ann holds Col. Bramley, the Cord and the Attic on a sheet whose code
// n is the n-th card; she was shown Prof. Vane (code 2), and nobody could
// disprove Mr. Tully with the Cord in the Game Room.
TEST(NotebookScreen, MarksEveryCardWholeAtEightyByTwentyFour) {
    DataDir dir;
    Player slots[kSlotCount];
    for (int j = 0; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, false);
    }
    Player& ann = slots[5];
    ann.setCharacter("Ann", 5, true);
    slots[1].setCharacter("Bob", 1, true);
    ann.addCard(Suspect, 1);
    ann.addCard(Weapon, 4);
    ann.addCard(Room, 4);
    int code = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            ann.codeSheet[static_cast<size_t>(code++)] = {kind, item};
        }
    }
    const std::vector<std::string> waits =
        screensShownAgain(slots, ann, {{5, 2, 1, 9, 2}, {5, 3, 4, 5, 0}, {1, 4, 2, 3, 0}});
    // The look-away notice (two reads from a stream), the hand, the sheet,
    // the notebook.
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_NE(waits[0].find("Will all players but Ann look away"), std::string::npos);
    EXPECT_NE(waits[3].find("Parlor         --  21"), std::string::npos);
    const std::string& shown = waits[4];
    // The picture's rows, as the hand's screen shows them.
    const std::string picture =
        waits[2].substr(0, waits[2].rfind('\n', waits[2].find("You were dealt")) + 1);
    ASSERT_EQ(shown.compare(0, picture.size(), picture), 0) << shown;
    EXPECT_EQ(shown.substr(picture.size()),
              "\n"
              "        Your notebook, from what you were shown:\n"
              "        Suspects                Weapons                 Rooms\n"
              "        Col. Bramley  hand      Sabre         ?         Drawing Room  out\n"
              "        Prof. Vane    shown 2   Paperweight   ?         Portrait Room out\n"
              "        Mr. Tully     solution  Crossbow      ?         Nursery       out\n"
              "        Mrs. Kendall  out       Cord          hand      Attic         hand\n"
              "        Miss Fairfax  out       Fire Iron     ?         Game Room     solution\n"
              "        Ms. Ashby     out       Hammer        ?         Loft          out\n"
              "                                                        Gallery       out\n"
              "                                                        Music Salon   out\n"
              "                                                        Parlor        out\n"
              "\n"
              "        shown 13: shown you by code number 13    out: ruled out    ?: possible\n"
              "        When you are finished, please press [RETURN]\n"
              "\n");  // the bottom row, to spare
}

}  // namespace
