// Whole games in-process, from the title to the goodbye, played by a keyboard
// that reads the screen: three players register, each reads their hand off
// the private screens, and the cards nobody holds are the solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cards/card.h"
#include "flow/game.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/screentext.h"
#include "support/transcript.h"

namespace {

// Three players: Ann on Miss Fairfax, Bob on Col. Bramley, Cy on Ms. Ashby.
// With `win`, the first player accuses the solution; otherwise each player in
// turn accuses a card of their own hand, so nobody wins. Turn order is
// Fairfax (Ann), Bramley (Bob), Ashby (Cy); the hands are shown in slot
// order Bob, Ann, Cy.
ScreenPlayer::Plan threePlayers(bool win) {
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5", "Bob", "1", "Cy", "6"};
    plan.atMenu = ScreenPlayer::AtMenu::Accuse;
    plan.accusation =
        win ? ScreenPlayer::Accusation::Solution : ScreenPlayer::Accusation::OwnCardElseSolution;
    plan.accusersHand = {1, 0, 2};
    return plan;
}

struct Played {
    int status;
    std::string text;
    std::string winnersBefore;
    std::string winnersAfter;
    int solution[4];
};

Played play(bool win, unsigned seed) {
    DataDir dir;
    dir.write("winners.dat", "Old defeated 1 players May 01, 2001.\n");
    Played result{};
    result.winnersBefore = dir.read("winners.dat");
    Transcript t;
    ScreenPlayer players(threePlayers(win));
    LiveKeyboard keyboard([&] { return t.text(); },
                          [&](const std::string& shown) { return players.answer(shown); });
    keyboard.install();
    result.status = runGame(t.console(), seed);
    keyboard.uninstall();
    result.text = t.text();
    result.winnersAfter = dir.read("winners.dat");
    for (int kind = 1; kind <= 3; ++kind) {
        result.solution[kind] = players.solution(kind);
    }
    return result;
}

TEST(WholeGame, WonByACorrectAccusation) {
    for (unsigned seed : {1u, 2024u, 99999u}) {
        const Played game = play(true, seed);
        EXPECT_EQ(game.status, 0);
        const std::string& text = game.text;
        EXPECT_NE(text.find("Ann has correctly guessed the solution!"), std::string::npos);
        // The winner's name in Miss Fairfax's bright red, then the roll.
        EXPECT_NE(text.find(A(12) + "    Ann" + A(7) + "!!!"), std::string::npos);
        const size_t roll =
            text.find(A(14) + "\n\n          List of Winners in Years Past & Present:\n\n" + A(7));
        ASSERT_NE(roll, std::string::npos);
        EXPECT_NE(text.find("               Old defeated 1 players May 01, 2001.\n"
                            "               Ann defeated 2 players ",
                            roll),
                  std::string::npos);
        EXPECT_TRUE(endsWith(
            text, "\n\n\n\n\n                    Thanks for Playing!\n\n\n\n\n        " + A(0)));
        // Exactly one record more, the winner's, at the end.
        ASSERT_EQ(game.winnersAfter.compare(0, game.winnersBefore.size(), game.winnersBefore), 0);
        const std::string added = game.winnersAfter.substr(game.winnersBefore.size());
        EXPECT_EQ(added.rfind("Ann defeated 2 players ", 0), 0u) << added;
        EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1);
    }
}

TEST(WholeGame, NobodyLeftShowsTheSolution) {
    const Played game = play(false, 7);
    EXPECT_EQ(game.status, 0);
    const std::string solution = std::string("\n\n        Nobody won!  The solution was:  \n") +
                                 "        " + listingName(Suspect, game.solution[Suspect]) + "\n" +
                                 "        " + listingName(Weapon, game.solution[Weapon]) + "\n" +
                                 "        " + listingName(Room, game.solution[Room]) + "\n" +
                                 "\n        Thanks for playing!\n        " + A(0);
    EXPECT_TRUE(endsWith(game.text, solution)) << game.text.substr(game.text.size() - 400);
    EXPECT_EQ(game.text.find("THE WINNER IS"), std::string::npos);
    EXPECT_EQ(game.winnersAfter, game.winnersBefore);
    // Three wrong accusations, one per player.
    EXPECT_EQ(count(game.text, "accusation was incorrect"), 3u);
}

}  // namespace
