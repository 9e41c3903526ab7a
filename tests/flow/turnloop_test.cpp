// Whole turns on a hand-made board: which options each turn offers, what the
// turn leaves in the slots, and how the loop ends.
#include "flow/turnloop.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "support/handboard.h"
#include "support/ptygame.h"
#include "support/slots.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

class Turns {
  public:
    explicit Turns(std::initializer_list<int> playing) : board(handBoard()) {
        seatPlayers(slots, playing);
        for (int j = 0; j < kSlotCount; ++j) {
            // As the game's set-up leaves a slot out of play, and as every
            // turn's end leaves a player's.
            slots[j].canRoll = !slots[j].isInPlay();
            slots[j].canSuggest = false;
            if (j > 0) {
                putInCorridor(board, slots[j], slots[j].getX(), slots[j].getY());
            }
        }
        // The solution: Col. Bramley with the Sabre in the Drawing Room.
        slots[0].addCard(1, 1);
        slots[0].addCard(2, 1);
        slots[0].addCard(3, 1);
    }

    // Plays turns on the keys until the loop ends or the keys run out.
    std::string play(const std::string& keys) {
        Transcript t(keys);
        try {
            end = playTurns(slots, current, board, counter, gameOver, die, t.table());
            ended = true;
        } catch (const InputEnded&) {
        }
        left = t.keysLeft();
        return t.text();
    }

    Player slots[kSlotCount];
    Player current;
    Board board;
    int counter = 0;
    bool gameOver = false;
    int die = 0;
    bool ended = false;
    TurnLoopEnd end = TurnLoopEnd::Won;
    std::string left;
};

// The options of the first menu shown.
std::string firstMenu(const std::string& text) {
    const std::string head = "        Please choose one of the following:\n";
    const size_t from = text.find(head);
    const size_t to = text.find("        Selection:  ", from);
    if (from == std::string::npos || to == std::string::npos) {
        return "no menu";
    }
    return text.substr(from + head.size(), to - from - head.size());
}

const std::string kRoll = "             [R]oll the die\n";
const std::string kPassage = "             Secret [P]assage\n";
const std::string kSuggest = "             Make a [S]uggestion\n";
const std::string kAlways = "             Make an [A]ccusation\n             [E]nd Turn\n";

TEST(Turn, OptionsAtTheStartOfATurn) {
    struct Case {
        const char* where;
        void (*place)(Turns&);
        std::string menu;
    };
    const Case cases[] = {
        {"corridor", [](Turns&) {}, kRoll + kAlways},
        {"Game Room, every exit blocked", [](Turns& t) { putInRoom(t.board, t.slots[5], 5); },
         kAlways},
        {"Game Room, one exit open",
         [](Turns& t) {
             putInRoom(t.board, t.slots[5], 5);
             openSquare(t.board, 10, 16);
         },
         kRoll + kAlways},
        {"Drawing Room, exit blocked", [](Turns& t) { putInRoom(t.board, t.slots[5], 1); },
         kPassage + kAlways},
        {"Parlor, exit open",
         [](Turns& t) {
             putInRoom(t.board, t.slots[5], 9);
             openSquare(t.board, 20, 19);
         },
         kRoll + kPassage + kAlways},
        {"moved into the Loft by a suggestion",
         [](Turns& t) {
             putInRoom(t.board, t.slots[5], 6);
             t.slots[5].movedBySuggestion = true;
         },
         kSuggest + kAlways},
        {"stayed in the Loft", [](Turns& t) { putInRoom(t.board, t.slots[5], 6); }, kAlways},
        {"a square of room 12",
         [](Turns& t) {
             layFloor(t.board, 26, 18, 2, 178, 76, 69, false, 12);
             t.slots[5].canRoll = false;
         },
         kAlways},
    };
    for (const Case& c : cases) {
        Turns t({5});
        c.place(t);
        EXPECT_EQ(firstMenu(t.play("E\n")), c.menu) << c.where;
        EXPECT_FALSE(t.slots[5].canRoll) << c.where;
        EXPECT_FALSE(t.slots[5].canSuggest) << c.where;
        EXPECT_FALSE(t.slots[5].canUsePassage) << c.where;
        EXPECT_FALSE(t.slots[5].movedBySuggestion) << c.where;
    }
}

TEST(Turn, PassageThenOnlyASuggestion) {
    Turns t({1});
    putInRoom(t.board, t.slots[1], 1);
    const std::string text = t.play("P\nE\n");
    const size_t second = text.find("Please choose", text.find("Selection:"));
    EXPECT_EQ(firstMenu(text.substr(second - 8)), kSuggest + kAlways);
    EXPECT_EQ(t.slots[1].getX(), 22);
    EXPECT_EQ(t.slots[1].getY(), 20);
}

// The slot of suspect 3 as the first turn's write-back left it.
bool firstTurnOver = false;
bool movedAfterFirstTurn = false;
void noteFirstTurn(const Player slots[], const Board&) {
    if (!firstTurnOver) {
        movedAfterFirstTurn = slots[3].movedBySuggestion;
        firstTurnOver = true;
    }
}

TEST(Turn, NamingOneselfKeepsTheSuggestionForTheNextTurn) {
    Turns t({3});
    putInRoom(t.board, t.slots[3], 5);
    t.slots[3].movedBySuggestion = true;
    firstTurnOver = false;
    afterTurn = noteFirstTurn;
    // Suggest Mr. Tully himself with the Cord, confirm, RETURN, end the turn.
    const std::string text = t.play("S\n3\n4\ny\n\nE\n");
    afterTurn = nullptr;
    EXPECT_NE(text.find("Mr. Tully used the Cord in the Gameroom."), std::string::npos);
    ASSERT_TRUE(firstTurnOver);
    EXPECT_TRUE(movedAfterFirstTurn);
    // ...and the next turn offers the suggestion again without moving.
    const size_t secondTurn = text.rfind("        P3:\n");
    ASSERT_NE(secondTurn, text.find("        P3:\n"));
    EXPECT_EQ(firstMenu(text.substr(secondTurn)), kSuggest + kAlways);
}

TEST(Turn, WrongAccusationSkipsThePlayerFromThenOn) {
    Turns t({5, 1});
    const std::string text = t.play("A\n2\n2\n2\ny\n\nE\nE\n");
    EXPECT_FALSE(t.slots[5].isInPlay());
    EXPECT_EQ(t.slots[5].getX(), 26);  // the token stays where it stood
    // Fairfax, then Bramley twice.
    const size_t first = text.find("        P5:\n");
    const size_t second = text.find("        P1:\n");
    const size_t third = text.find("        P1:\n", second + 1);
    EXPECT_LT(first, second);
    EXPECT_NE(third, std::string::npos);
    EXPECT_EQ(text.find("        P5:\n", second), std::string::npos);
}

// On a terminal with room for the panel, the next person's turn tells the
// accusation with the cards it named.
TEST(Turn, TheNextPersonReadsAWrongAccusationWithItsCards) {
    Turns t({5, 1});
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(120, 40);
    screen.assumeCleared(7);
    Console console(screen);
    std::istringstream keys("A\n2\n4\n9\ny\n\n");
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    std::streambuf* oldIn = std::cin.rdbuf(keys.rdbuf());
    {
        Table table(console);
        try {
            playTurns(t.slots, t.current, t.board, t.counter, t.gameOver, t.die, table);
        } catch (const InputEnded&) {
        }
    }
    screen.flushPending();
    std::cout.rdbuf(oldOut);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    TerminalScreen terminal(120, 40);
    terminal.feed(sink);
    // The panel's lines, each wrapped one joined again.
    std::string panel;
    for (int y = 0; y + 1 < kBoardRows; ++y) {
        std::string line = terminal.row(y).substr(kBoardWidth + kPanelGap);
        line.erase(line.find_last_not_of(' ') + 1);
        panel += line.rfind("  ", 0) == 0 ? line.substr(1) : "\n" + line;
    }
    EXPECT_NE(
        panel.find("\nP5 accused Prof. Vane with the Cord in the Parlor: wrong, out of the game"),
        std::string::npos)
        << panel;
}

TEST(Turn, LastWrongAccusationEndsWithNobodyWon) {
    Turns t({4});
    const std::string text = t.play("A\n2\n3\n4\ny\n\n\n");
    ASSERT_TRUE(t.ended);
    EXPECT_EQ(t.end, TurnLoopEnd::NobodyLeft);
    EXPECT_FALSE(t.gameOver);
    const std::string ending =
        "        You may no longer play.\n"
        "\n\n        Nobody won!  The solution was:  \n"
        "        Col. Bramley\n        Sabre\n        Drawing Room\n"
        "\n        Thanks for playing!\n        " +
        A(0);
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    EXPECT_EQ(t.left, "");  // the accusation's two reads, then one for the ending
}

TEST(Turn, CorrectAccusationByTheLastPlayerWins) {
    Turns t({4});
    const std::string text = t.play("A\n1\n1\n1\ny\n\nmore");
    ASSERT_TRUE(t.ended);
    EXPECT_EQ(t.end, TurnLoopEnd::Won);
    EXPECT_TRUE(t.gameOver);
    EXPECT_EQ(t.current.getSuspect(), 4);
    EXPECT_EQ(text.find("Nobody won!"), std::string::npos);
    EXPECT_EQ(t.left, "more");
}

// "yes" at the suggestion's confirmation: the y answers it. On a terminal
// the "es" is dropped and the disproving line stays on screen until a fresh
// RETURN; from a stream it is read as the RETURN, as it always was.
TEST(Turn, TheRestOfAYesAtTheSuggestionPassesNoScreenOnATerminal) {
    const std::string menuEnd = "Selection:  ";
    auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (ReturnRule rule : {ReturnRule::Terminal, ReturnRule::Stream}) {
        SCOPED_TRACE(rule == ReturnRule::Terminal ? "terminal" : "stream");
        Turns t({5});
        putInRoom(t.board, t.slots[5], 6);
        t.slots[5].movedBySuggestion = true;
        PtyGame game(
            [&t](Table& table) {
                playTurns(t.slots, t.current, t.board, t.counter, t.gameOver, t.die, table);
            },
            rule);
        ASSERT_TRUE(endsWith(game.awaitWait(), menuEnd));
        game.type("S\n");
        ASSERT_TRUE(endsWith(game.awaitWait(), "Enter suspect code:  "));
        game.type("34\n");  // the rest of a line still answers the next question
        ASSERT_TRUE(endsWith(game.awaitWait(), "Is this correct? (y/n)  "));
        game.type("yes\n");
        const std::string result = game.awaitWait();
        const size_t lastLine = result.rfind('\n', result.size() - 2) + 1;
        const std::string answered = result.substr(lastLine);
        if (rule == ReturnRule::Terminal) {
            EXPECT_TRUE(answered.find("by code number") != std::string::npos ||
                        answered.find("cannot be disproven!") != std::string::npos)
                << result;
            EXPECT_TRUE(endsWith(answered, "\n")) << result;
            game.type("\n");
            EXPECT_TRUE(endsWith(game.awaitWait(), menuEnd));
        } else {
            EXPECT_TRUE(endsWith(result, menuEnd)) << result;
        }
    }
}

// The turn order: which slot plays next.
struct Slots {
    explicit Slots(std::initializer_list<int> playing) { seatPlayers(slots, playing); }
    std::vector<int> order(int turns) {
        std::vector<int> seen;
        for (int i = 0; i < turns; ++i) {
            seen.push_back(nextPlayer(slots, counter));
        }
        return seen;
    }
    Player slots[kSlotCount];
    int counter = 0;
};

TEST(NextPlayer, FollowsTurnOrderSkippingSlotsOutOfPlay) {
    struct Case {
        std::initializer_list<int> playing;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Fairfax, Bramley, Ashby, Tully, Kendall, Vane.
        {{1, 2, 3, 4, 5, 6}, {5, 1, 6, 3, 4, 2, 5, 1}},
        {{2, 3}, {3, 2, 3, 2}},
        {{4}, {4, 4, 4}},
        {{1, 5}, {5, 1, 5}},
    };
    for (const Case& c : cases) {
        Slots s(c.playing);
        EXPECT_EQ(s.order(static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(NextPlayer, AdvancesTheCounterPastTheSlotAndWraps) {
    Slots s({2});
    EXPECT_EQ(nextPlayer(s.slots, s.counter), 2);
    EXPECT_EQ(s.counter, 0);  // Prof. Vane has turn order 6; 7 wraps to 0
    Slots t({5, 6});
    t.counter = 2;
    EXPECT_EQ(nextPlayer(t.slots, t.counter), 6);
    EXPECT_EQ(t.counter, 4);
    t.slots[6].setCharacter("P6", 6, false);
    EXPECT_EQ(nextPlayer(t.slots, t.counter), 5);
    EXPECT_EQ(t.counter, 2);
}

}  // namespace
