// Whole games of computers only, in pipe mode, and the choice of their seats.
#include "computer/seats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "flow/game.h"
#include "flow/player.h"
#include "flow/turnloop.h"
#include "support/datadir.h"
#include "support/transcript.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts matches that overlap too, as the next search starts one character past the last hit: "aa"
// is found twice in "aaa". An empty part would match at each position.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Checked after every turn: each token where the rules put tokens, no two
// on one square, and no sharp computer out of play but by a race's guess.
std::vector<std::string> problems;
// Numbers the turn in the messages of checkState; watch sets it back to zero so that each game
// counts from one.
int turnsSeen = 0;

// Runs as the afterTurn hook and collects messages instead of asserting, so one bad turn doesn't
// hide later ones and the test can compare the whole list at the end. Slot 0 is skipped.
void checkState(const Player slots[], const Board& board) {
    ++turnsSeen;
    std::set<std::pair<int, int>> squares;
    for (int s = 1; s < kSlotCount; ++s) {
        const Player& slot = slots[s];
        const int x = slot.getX();
        const int y = slot.getY();
        const std::string who =
            "turn " + std::to_string(turnsSeen) + ", suspect " + std::to_string(s) + ": ";
        // Has to come first, and to skip the rest for this suspect, because the checks below index
        // the board with x and y.
        if (!inPlayingArea(x, y)) {
            problems.push_back(who + "off the board");
            continue;
        }
        const int room = board[x][y].roomNumber();
        if (room != 0 && !(suspectSquare(room, s) == Square{x, y})) {
            problems.push_back(who + "not on its own square in its room");
        }
        // A token's square must be closed while it stands there, or another token could walk onto
        // it.
        if (room == 0 && board[x][y].isOpen()) {
            problems.push_back(who + "on a corridor square left open");
        }
        // The insert reports false when the pair is already in the set, so of two tokens on one
        // square the higher-numbered suspect gets the message.
        if (!squares.insert({x, y}).second) {
            problems.push_back(who + "on another token's square");
        }
        // The call to computerStyle has to stay left of the comparison, since it supplies the
        // style. A seat for which it returns false drops out there.
        Style style = Style::Casual;
        // Out of play only by a guess to win a race.
        if (computerStyle(s, style) && style == Style::Sharp && !slot.isInPlay() &&
            !computerGuesses(s)) {
            problems.push_back(who + "a sharp computer accused wrongly, sure of it");
        }
    }
}

struct Played {
    std::string text;
    std::string winners;
};

// Plays one whole game in its own data directory and returns the screen text with the roll of
// winners. The roll starts empty, so what is read back comes from this game.
Played watch(const char* computers, unsigned seed) {
    DataDir dir;
    dir.write("winners.dat", "");
    problems.clear();
    turnsSeen = 0;
    // The title, no instructions, and X at the first name: nothing after.
    Transcript t("\nn\nX\n");
    GameOptions options;
    options.seed = seed;
    options.computers = computers;
    // The hook is global: it is set just before the game and cleared after it, so a game run
    // elsewhere isn't checked by accident. The EXPECT between them lets the clearing happen even
    // when the game returns an error.
    afterTurn = checkState;
    EXPECT_EQ(runGame(t.console(), options), 0);
    afterTurn = nullptr;
    return {t.text(), dir.read("winners.dat")};
}

TEST(ComputersAlone, PlayToACorrectAccusationWithEveryTurnSound) {
    const char* const seatings[] = {"1",
                                    "sharp,casual",
                                    "casual,sharp,casual",
                                    "3",
                                    "6",
                                    "casual,casual,casual,casual,casual,sharp"};
    for (const char* seating : seatings) {
        for (unsigned seed : {1u, 7u, 42u, 2026u}) {
            SCOPED_TRACE(std::string(seating) + ", seed " + std::to_string(seed));
            const Played game = watch(seating, seed);
            // Comparing with an empty list makes a failure print the collected messages.
            EXPECT_EQ(problems, std::vector<std::string>{});
            EXPECT_EQ(count(game.text, " has correctly guessed the solution!"), 1);
            EXPECT_FALSE(contains(game.text, "Nobody won!"));
            EXPECT_TRUE(contains(game.text, "THE WINNER IS"));
            // The roll of winners tells a computer by its name.
            EXPECT_EQ(game.winners.rfind("Bot-", 0), 0u) << game.winners;
            // Nothing private of a computer reaches the screen.
            EXPECT_FALSE(contains(game.text, "You were dealt"));
            EXPECT_FALSE(contains(game.text, "Please copy the following code"));
            EXPECT_FALSE(contains(game.text, "look away"));
        }
    }
}

TEST(ComputersAlone, TheSameSeedSeatsAndPlaysTheSameGame) {
    const Played first = watch("sharp,casual,sharp", 99);
    const Played again = watch("sharp,casual,sharp", 99);
    EXPECT_EQ(first.text, again.text);
    // Guards against a seed that is ignored, which would pass the comparison above.
    const Played other = watch("sharp,casual,sharp", 100);
    EXPECT_NE(first.text, other.text);
}

TEST(ComputersAlone, AreNamedBeforeTheDealOnFreeSuspects) {
    const Played game = watch("sharp,casual", 5);
    const size_t named = game.text.find("Computer players:");
    // Both positions must be real before they are used below: substr throws when its start is
    // npos.
    ASSERT_NE(named, std::string::npos);
    const size_t firstTurn = game.text.find("Please choose one of the following:");
    ASSERT_NE(firstTurn, std::string::npos);
    EXPECT_LT(named, firstTurn);
    int listed = 0;
    for (int s = 1; s <= 6; ++s) {
        // Only the text before the first menu is searched, since names turn up again during play.
        // The seed decides which suspects are taken, so the test counts names instead of expecting
        // particular ones.
        listed += contains(game.text.substr(named, firstTurn - named),
                           "            " + computerName(s) + " (")
                      ? 1
                      : 0;
    }
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(contains(game.text, "), sharp\n"));
    EXPECT_TRUE(contains(game.text, "), casual\n"));
}

TEST(ComputerList, WordsOrANumber) {
    struct Case {
        const char* text;
        std::vector<Style> styles;
    };
    // A number stands for that many sharp computers, while words keep the order in which they were
    // written.
    const Case good[] = {
        {"1", {Style::Sharp}},
        {"3", {Style::Sharp, Style::Sharp, Style::Sharp}},
        {"casual", {Style::Casual}},
        {"sharp,casual", {Style::Sharp, Style::Casual}},
    };
    for (const Case& c : good) {
        std::vector<Style> styles;
        std::string problem;
        EXPECT_TRUE(parseComputers(c.text, styles, problem)) << c.text;
        EXPECT_EQ(styles, c.styles) << c.text;
    }
}

}  // namespace
