// Whole games in-process, from the title to the goodbye, played by a keyboard
// that reads the screen: three players register, each reads their hand off
// the private screens, and the cards nobody holds are the solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cards/card.h"
#include "flow/game.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/transcript.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Plays three players (Ann on Miss Fairfax, Bob on Col. Bramley, Cy on Ms.
// Ashby). With `win`, the first player accuses the solution; otherwise each
// player in turn accuses a card of their own hand, so nobody wins.
class ThreePlayers {
  public:
    explicit ThreePlayers(bool win) : win_(win) {}

    std::string answer(const std::string& shown) {
        screen_ += shown;
        if (endsWith(shown, "Press [return] when ready\n")) {
            return "\n";
        }
        if (endsWith(shown, "(y/n, default yes):  ")) {
            return "n\n";
        }
        if (endsWith(shown, "no spaces):  ")) {
            return registered_ < 3 ? std::string(kNames[registered_]) + "\n" : "x\n";
        }
        if (endsWith(shown, "desired character:  ")) {
            return std::to_string(kSuspects[registered_++]) + "\n";
        }
        if (endsWith(shown, "press [RETURN]") || endsWith(shown, "press [RETURN]\n") ||
            endsWith(shown, "may press [RETURN]\n") ||
            endsWith(shown, "look away from the screen.\n")) {
            noteHand(shown);
            return "\n";
        }
        if (endsWith(shown, "        Selection:  ")) {
            return "A\n";
        }
        if (endsWith(shown, "Enter suspect code:  ")) {
            return std::to_string(accused(Suspect)) + "\n";
        }
        if (endsWith(shown, "Enter weapon code:  ")) {
            return std::to_string(accused(Weapon)) + "\n";
        }
        if (endsWith(shown, "Enter room code:  ")) {
            return std::to_string(accused(Room)) + "\n";
        }
        if (endsWith(shown, "(y/n)  ")) {
            ++accusations_;
            return "y\n";
        }
        return "\n";  // every other wait is for RETURN
    }

    // The solution: for each kind, the one card nobody was dealt.
    int solution(int kind) const {
        for (int item = 1; item <= itemCount(kind); ++item) {
            if (held_.count(listingName(kind, item)) == 0) {
                return item;
            }
        }
        return 0;
    }

    static constexpr const char* kNames[3] = {"Ann", "Bob", "Cy"};
    static constexpr int kSuspects[3] = {5, 1, 6};

  private:
    void noteHand(const std::string& shown) {
        const std::string head = "You were dealt the following cards:  \n";
        const size_t at = shown.find(head);
        if (at == std::string::npos) {
            return;
        }
        std::vector<std::string> hand;
        size_t line = at + head.size();
        for (size_t end = shown.find('\n', line); end != std::string::npos && end > line + 8;
             line = end + 1, end = shown.find('\n', line)) {
            hand.push_back(shown.substr(line + 8, end - line - 8));
        }
        hands_.push_back(hand);
        held_.insert(hand.begin(), hand.end());
    }

    // What the current accuser names: the solution, or a card of their own.
    int accused(int kind) const {
        if (win_) {
            return solution(kind);
        }
        // Turn order Fairfax (Ann), Bramley (Bob), Ashby (Cy); hands were
        // shown in slot order Bob, Ann, Cy.
        static const int handOf[3] = {1, 0, 2};
        const std::vector<std::string>& hand = hands_[handOf[accusations_ % 3]];
        const std::string& own = hand.front();
        for (int k = 1; k <= 3; ++k) {
            for (int item = 1; item <= itemCount(k); ++item) {
                if (own == listingName(k, item)) {
                    return k == kind ? item : solution(kind);
                }
            }
        }
        return 1;
    }

    bool win_;
    int registered_ = 0;
    int accusations_ = 0;
    std::string screen_;
    std::vector<std::vector<std::string>> hands_;
    std::set<std::string> held_;
};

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
    ThreePlayers players(win);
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
    size_t wrong = 0;
    for (size_t at = game.text.find("accusation was incorrect"); at != std::string::npos;
         at = game.text.find("accusation was incorrect", at + 1)) {
        ++wrong;
    }
    EXPECT_EQ(wrong, 3u);
}

}  // namespace
