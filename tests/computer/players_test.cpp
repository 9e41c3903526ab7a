// Whole games of computers only, in pipe mode, and the choice of their seats.
#include "computer/players.h"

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
#include "table/question.h"
#include "table/table.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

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
int turnsSeen = 0;
// The table of the game watched, for the computers' styles at each turn.
const Table* watched = nullptr;

void checkState(const Player slots[], const Board& board) {
    ++turnsSeen;
    std::set<std::pair<int, int>> squares;
    for (int s = 1; s < kSlotCount; ++s) {
        const Player& slot = slots[s];
        const int x = slot.getX();
        const int y = slot.getY();
        const std::string who =
            "turn " + std::to_string(turnsSeen) + ", suspect " + std::to_string(s) + ": ";
        if (!inPlayingArea(x, y)) {
            problems.push_back(who + "off the board");
            continue;
        }
        const int room = board[x][y].roomNumber();
        if (room != 0 && !(suspectSquare(room, s) == Square{x, y})) {
            problems.push_back(who + "not on its own square in its room");
        }
        if (room == 0 && board[x][y].isOpen()) {
            problems.push_back(who + "on a corridor square left open");
        }
        if (!squares.insert({x, y}).second) {
            problems.push_back(who + "on another token's square");
        }
        Style style = Style::Casual;
        // Out of play only by a guess to win a race.
        if (computerStyle(*watched, s, style) && style == Style::Sharp && !slot.isInPlay() &&
            !computerGuesses(*watched, s)) {
            problems.push_back(who + "a sharp computer accused wrongly, sure of it");
        }
    }
}

struct Played {
    std::string text;
    std::string winners;
};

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
    afterTurn = checkState;
    Table table(t.console());
    watched = &table;
    EXPECT_EQ(runGame(table, options), 0);
    watched = nullptr;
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

// A floor under the sharp computer's play: the turns it needs alone on the
// benchmark's first 200 starts. murk_computer_bench --alone 200 measured a
// mean of 13.95 (the sharp computer it replaced, 14.99); a change that
// keeps every game legal but plays worse shows here.
TEST(ComputersAlone, SharpNeedsNoMoreTurnsThanTheBenchmarkMeasured) {
    int turns = 0;
    for (unsigned seed = 1000; seed < 1200; ++seed) {
        const Played game = watch("sharp", seed);
        ASSERT_EQ(count(game.text, " has correctly guessed the solution!"), 1) << seed;
        turns += turnsSeen;
    }
    EXPECT_LE(turns / 200.0, 14.2);
}

TEST(ComputersAlone, TheSameSeedSeatsAndPlaysTheSameGame) {
    const Played first = watch("sharp,casual,sharp", 99);
    const Played again = watch("sharp,casual,sharp", 99);
    EXPECT_EQ(first.text, again.text);
    const Played other = watch("sharp,casual,sharp", 100);
    EXPECT_NE(first.text, other.text);
}

TEST(ComputersAlone, AreNamedBeforeTheDealOnFreeSuspects) {
    const Played game = watch("sharp,casual", 5);
    const size_t named = game.text.find("Computer players:");
    ASSERT_NE(named, std::string::npos);
    const size_t firstTurn = game.text.find("Please choose one of the following:");
    ASSERT_NE(firstTurn, std::string::npos);
    EXPECT_LT(named, firstTurn);
    int listed = 0;
    for (int s = 1; s <= 6; ++s) {
        listed += contains(game.text.substr(named, firstTurn - named),
                           "            " + computerName(s) + " (")
                      ? 1
                      : 0;
    }
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(contains(game.text, "), sharp\n"));
    EXPECT_TRUE(contains(game.text, "), casual\n"));
}

// A public game played to two sharp computers by script: the menus each is
// shown, the die, every suggestion and its answer. The first seated plays
// it, answering; the other only makes the suggestions the script gives it.
// Returns every line the first typed. The hands are given by the script;
// the solution is nobody's business here, as it is never a computer's.
std::vector<std::string> scriptedAnswers(const std::vector<Card>& mine,
                                         const std::vector<Card>& theirs) {
    DataDir dir;
    Board board;
    loadBoard(board);
    Transcript shown("");
    Table table(shown.console());
    ComputerPlayers seats({Style::Sharp, Style::Sharp}, 11, board, table);
    const bool taken[7] = {};
    const std::vector<int> seated = seats.seat(taken);
    const int me = seated.at(0);
    const int other = seated.at(1);
    CodeSheet sheet{};
    int code = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            sheet[static_cast<size_t>(code++)] = {kind, item};
        }
    }
    seats.giveCards(me, OwnCards{mine, sheet});
    seats.giveCards(other, OwnCards{theirs, sheet});
    std::vector<std::string> typed;
    auto ask = [&](Question question) {
        typed.push_back(seats.answer(me, {question, me}));
        return typed.back();
    };
    // Where its token is shown standing, turn by turn: the corridor, then
    // rooms it was brought to or reached, a corner among them.
    const Square where[] = {startingSquare(me),   startingSquare(me),   suspectSquare(5, me),
                            suspectSquare(1, me), suspectSquare(6, me), suspectSquare(9, me),
                            suspectSquare(2, me), suspectSquare(4, me)};
    int turn = 0;
    for (const Square at : where) {
        ++turn;
        const bool inRoom = !(at == startingSquare(me));
        seats.turnStarts(me);
        seats.menuShown(
            me, MenuSeen{at, true, inRoom && passageTarget(board[at.x][at.y].roomNumber()) != 0,
                         inRoom});
        const std::string choice = ask(Question::Menu);
        if (choice == "R") {
            seats.dieRolled(me, 1 + turn % 6);
            ask(inRoom ? Question::Door : Question::Direction);
            ask(Question::Direction);
        } else if (choice == "S") {
            const int suspect = std::stoi(ask(Question::SuspectCode));
            const int weapon = std::stoi(ask(Question::WeaponCode));
            ask(Question::Confirmation);
            seats.suggestionMade(
                {me, suspect, weapon, board[at.x][at.y].roomNumber(), 1 + (turn * 5) % 21});
        }
        seats.menuShown(me, MenuSeen{at, false, false, false});
        ask(Question::Menu);
        // The other's turn: a suggestion, disproven or not.
        seats.turnStarts(other);
        seats.suggestionMade(
            {other, 1 + turn % 6, 1 + (turn * 2) % 6, 1 + turn % 9, turn % 3 == 0 ? 0 : 4});
    }
    return typed;
}

TEST(ComputerPlayers, DecideTheSameWhateverTheCardsTheyCannotSee) {
    // The seat's own six cards, and two deals of the rest to the other:
    // the second swaps cards between the other's hand and the cards no one
    // holds, the solution among them.
    const std::vector<Card> mine = {{Suspect, 1}, {Suspect, 4}, {Weapon, 2},
                                    {Room, 3},    {Room, 7},    {Room, 8}};
    const std::vector<Card> theirs = {{Suspect, 2}, {Weapon, 1}, {Weapon, 6},
                                      {Room, 1},    {Room, 5},   {Room, 9}};
    const std::vector<Card> swapped = {{Suspect, 3}, {Weapon, 3}, {Weapon, 6},
                                       {Room, 2},    {Room, 5},   {Room, 4}};
    const std::vector<std::string> first = scriptedAnswers(mine, theirs);
    EXPECT_EQ(scriptedAnswers(mine, swapped), first);
    // What it is shown does change its play: another hand of its own.
    EXPECT_NE(scriptedAnswers(theirs, mine), first);
}

TEST(ComputerList, WordsOrANumber) {
    struct Case {
        const char* text;
        std::vector<Style> styles;
    };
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
