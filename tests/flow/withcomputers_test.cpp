// One person against computers through a pipe, and such a game cut off and
// taken up from its journal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "flow/game.h"
#include "records/journalfile.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/screentext.h"
#include "support/transcript.h"

namespace {

// Ann registers on Miss Fairfax and ends every turn at once; the computers
// play the game out. With `menusBeforeCut`, the input ends at that many of
// her turn menus.
ScreenPlayer ann(int menusBeforeCut = -1) {
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5"};
    plan.atMenu = ScreenPlayer::AtMenu::EndTurn;
    plan.menusBeforeCut = menusBeforeCut;
    return ScreenPlayer(plan);
}

struct Played {
    std::string text;
    std::string winners;
    bool journalLeft = false;
};

Played play(const DataDir& dir, ScreenPlayer person, bool journal, unsigned seed = 31) {
    Transcript t;
    LiveKeyboard keyboard([&t] { return t.text(); },
                          [&person](const std::string& shown) { return person.answer(shown); });
    keyboard.install();
    GameOptions options;
    options.seed = seed;
    options.journal = journal;
    options.computers = "sharp,casual";
    EXPECT_EQ(runGame(t.console(), options), 0);
    keyboard.uninstall();
    return {t.text(), dir.read("winners.dat"), !journalNames().empty()};
}

TEST(AgainstComputers, OnlyThePersonsPrivateScreensAreShown) {
    DataDir dir;
    dir.write("winners.dat", "");
    const Played game = play(dir, ann(), false);
    EXPECT_EQ(count(game.text, " has correctly guessed the solution!"), 1u);
    // Ann never accuses: a computer wins, over two other players.
    EXPECT_EQ(game.winners.rfind("Bot-", 0), 0u) << game.winners;
    EXPECT_NE(game.winners.find(" defeated 2 players "), std::string::npos) << game.winners;
    // Her own three private screens, as a person's always are; none of a
    // computer's.
    EXPECT_EQ(count(game.text, "Will all players but "), 1u);
    EXPECT_EQ(count(game.text, "Will all players but Ann look away from the screen.\n"), 1u);
    EXPECT_EQ(count(game.text, "You were dealt the following cards:"), 1u);
    EXPECT_EQ(count(game.text, "Please copy the following code"), 1u);
    EXPECT_NE(game.text.find("        Ann:\n        Please choose one of the following:\n"),
              std::string::npos);
    EXPECT_NE(game.text.find("            Bot-"), std::string::npos);
}

TEST(AgainstComputers, ACutOffGameTakenUpEndsAsTheUninterruptedGame) {
    DataDir dir;
    dir.write("winners.dat", "");
    const Played whole = play(dir, ann(), true);
    ASSERT_FALSE(whole.journalLeft);
    const size_t won = whole.text.rfind("THE WINNER IS");
    ASSERT_NE(won, std::string::npos);
    for (int cut : {0, 1, 3}) {
        SCOPED_TRACE("cut at menu " + std::to_string(cut));
        DataDir again;
        again.write("winners.dat", "");
        const Played cutOff = play(again, ann(cut), true);
        ASSERT_TRUE(cutOff.journalLeft);
        EXPECT_EQ(cutOff.winners, "");
        // Another seed: the journal's must win.
        const Played takenUp = play(again, ann(), true, 77);
        EXPECT_FALSE(takenUp.journalLeft);
        EXPECT_EQ(takenUp.winners.substr(0, takenUp.winners.find(" players ")),
                  whole.winners.substr(0, whole.winners.find(" players ")));
        const size_t takenWon = takenUp.text.rfind("THE WINNER IS");
        ASSERT_NE(takenWon, std::string::npos);
        // The last turn and the winner screen, to the byte.
        const size_t wholeTurn = whole.text.rfind("Please choose one of the following:");
        const size_t takenTurn = takenUp.text.rfind("Please choose one of the following:");
        EXPECT_EQ(takenUp.text.substr(takenTurn, takenWon - takenTurn),
                  whole.text.substr(wholeTurn, won - wholeTurn));
    }
}

// A journal the game wrote before its sharp computer learnt to weigh a roll
// and to race (a game of Ann, a sharp and a casual computer, cut off at her
// seventh menu): its answers, the computers' among them, replay as they
// were, and the computers of today play on from its last mark.
TEST(AgainstComputers, AJournalOfEarlierComputersIsTakenUpAndPlayedOut) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/tests/computer/earlier_computers_journal.dat",
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream journal;
    journal << in.rdbuf();
    DataDir dir;
    dir.write("winners.dat", "");
    dir.write("unfinished-game-1.dat", journal.str());
    const Played takenUp = play(dir, ann(), true);
    EXPECT_FALSE(takenUp.journalLeft);
    EXPECT_EQ(count(takenUp.text, " has correctly guessed the solution!"), 1u);
    EXPECT_EQ(takenUp.winners.rfind("Bot-", 0), 0u) << takenUp.winners;
    EXPECT_EQ(takenUp.text.find("INVALID"), std::string::npos);
    // Taken up at her menu: the replay is silent up to it, and the first
    // screen shown is hers.
    const size_t first = takenUp.text.find(":\n        Please choose one of the following:");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(takenUp.text.substr(first - 11, 11), "        Ann");
}

}  // namespace
