// Thousands of seeded games played with random keystrokes, junk included, the
// input ending at a random point. No game may crash, hang or loop, and the
// game state must stay sound after every turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "cards/card.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "flow/player.h"
#include "flow/turnloop.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"

namespace {

// The count covers all shards together: 2000 games are 500 for each of the four. A setting that is
// not a number reads as 0. Below four, some shard plays no game, and its closing check that turns
// outnumber games fails.
int gamesToPlay() {
    const char* setting = std::getenv("MURK_SOAK_GAMES");
    return setting != nullptr ? std::atoi(setting) : 2000;
}

// One typed line (or part of one) of random keys. Most are answers the game
// may take; the rest are junk: long lines, NUL and escape bytes, UTF-8 both
// valid and broken.
std::string randomChunk(std::mt19937& rng) {
    static const char* const kAnswers[] = {
        "\n",  "n\n", "y\n",  "Y\n",  "x\n",   "X\n",    "Ann\n", "Bob\n", "R\n",   "r\n",
        "U\n", "d\n", "L\n",  "r\n",  "uuu\n", "ddrr\n", "llu\n", "P\n",   "S\n",   "A\n",
        "E\n", "e\n", "1\n",  "2\n",  "3\n",   "4\n",    "5\n",   "6\n",   "7\n",   "8\n",
        "9\n", "0\n", "12\n", "34\n", "10\n",  "25\n",   "q\n",   "  \n",  "\t3\n",
    };
    // The roll decides the mix: 70 in 100 are ready answers, 10 short typing, and 5 each of long
    // runs, escape sequences, mixed UTF-8 and random bytes.
    std::uniform_int_distribution<int> pick(0, 99);
    const int kind = pick(rng);
    if (kind < 70) {
        return kAnswers[rng() % (sizeof kAnswers / sizeof *kAnswers)];
    }
    std::string junk;
    if (kind < 80) {
        const int length = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < length; ++i) {
            // The literal has exactly 32 characters, so the index never reaches its closing NUL.
            // Keep the two in step when changing the set.
            junk += "abcdeprsuxyzADEPRSUXY0123456789 "[rng() % 32];
        }
    } else if (kind < 85) {
        junk.assign(100 + rng() % 400, "RUDLx1y"[rng() % 7]);
    } else if (kind < 90) {
        // The length is given because the text begins with NUL; without it the string would come
        // out empty.
        junk = std::string("\0\x1b[2J\x1b]0;pwned\x07\x1b[31m", 20);
    } else if (kind < 95) {
        // Whole characters of two, three and four bytes stand among a 0xff, a lead byte c3 with
        // nothing to follow it and a stray 80 at the end.
        junk = "\xc3\xa9\xff\xc3\xe2\x82\xac\xf0\x9f\x98\x80\x80";
    } else {
        for (int i = 0; i < 8; ++i) {
            junk += static_cast<char>(rng() % 256);
        }
    }
    // Junk left without a newline runs on into the next chunk, so a line the game reads may be
    // pieced together from several.
    if (rng() % 2 == 0) {
        junk += '\n';
    }
    return junk;
}

// Through the keyboard's own decoder, as if typed at a terminal.
std::string asTyped(const std::string& utf8) {
    // Each chunk gets a fresh decoder, so a sequence cut short at the end of one chunk cannot join
    // the first bytes of the next.
    Utf8ToCp437 decoder;
    std::string out;
    for (unsigned char c : utf8) {
        decoder.feed(c, out);
    }
    return out;
}

struct Figures {
    long long games = 0;
    long long turns = 0;
    long long keys = 0;
    long long wins = 0;
    std::vector<std::string> failures;
};
// Global because checkState is a plain function that captures nothing, yet must report to the test
// that installed it. Each shard starts it afresh.
Figures figures;

// Failures are gathered rather than raised on the spot, and only the first 20 are kept. The game's
// number also seeds both its keys and runGame, so it tells which game to replay.
void fail(const std::string& what) {
    if (figures.failures.size() < 20) {
        figures.failures.push_back("game " + std::to_string(figures.games) + ": " + what);
    }
}

std::string at(Square square) {
    return "(" + std::to_string(square.x) + ", " + std::to_string(square.y) + ")";
}

// Runs through the afterTurn hook. Slot 0 holds the solution and slots 1 to 6 the suspects, so the
// token checks start at 1 and the card checks at 0.
void checkState(const Player slots[], const Board& board) {
    ++figures.turns;
    std::set<std::pair<int, int>> squares;
    for (int s = 1; s <= 6; ++s) {
        const std::string who = "suspect " + std::to_string(s) + ": ";
        const Square square = board.tokenSquare(s);
        const Square recorded{slots[s].getX(), slots[s].getY()};
        if (!(square == recorded)) {
            fail(who + "the board has the token on " + at(square) + ", the slot on " +
                 at(recorded));
        }
        if (!squares.insert({square.x, square.y}).second) {
            fail("two tokens on " + at(square));
        }
        if (!inPlayingArea(square.x, square.y)) {
            fail(who + "the token is off the board");
            // The board is indexed by these coordinates just below, so a token off the board must
            // skip the rest.
            continue;
        }
        // A token's square is closed to the others: a corridor square of the
        // board file, or its own square in a room.
        const int room = board[square.x][square.y].roomNumber();
        if (board[square.x][square.y].isOpen()) {
            fail(who + "others may step onto the token's square " + at(square));
        }
        if (room == 0 ? !board.floorAt(square.x, square.y).isOpen()
                      : !(square == suspectSquare(room, s))) {
            fail(who + "the token stands on " + at(square) + ", no square of its own");
        }
    }
    // Doors are closed only while a token leaves its room.
    for (int room = 1; room <= kRoomCount; ++room) {
        if (board.doorsShown(room) != DoorsShown::Open) {
            fail("the doors of room " + std::to_string(room) + " are left closed");
        }
    }
    int held = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            int holders = 0;
            for (int s = 0; s <= 6; ++s) {
                holders += slots[s].holdsCard(kind, item);
                const LinkedList& list = slots[s].cardsOfKind(kind);
                // Holders counts slots, not copies, so a card listed twice in one slot shows only
                // by walking its list.
                int copies = 0;
                for (const ListNode* n = list.head(); n != nullptr; n = n->next) {
                    copies += n->value == item;
                }
                if (copies > 1) {
                    fail("a card held twice by one slot");
                }
            }
            if (holders > 1) {
                fail("card " + std::to_string(kind) + "/" + std::to_string(item) +
                     " held by several slots");
            }
            held += holders;
        }
    }
    for (int kind = 1; kind <= 3; ++kind) {
        if (slots[0].cardsOfKind(kind).size() != 1) {
            fail("the solution does not hold one card of each kind");
        }
    }
    if (held > kCardCount) {
        fail("more cards held than exist");
    }
}

// Counts line ends, so a record cut off before its newline is not counted.
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    return lines;
}

// The games are played in four shards, so that the test runner can play them
// side by side.
constexpr int kShards = 4;

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, RandomKeystrokesNeverBreakTheGame) {
    DataDir dir;
    const int shard = GetParam();
    int games = 0;
    figures = Figures{};
    afterTurn = checkState;
    // Shard 1 plays games 1, 5, 9 and so on, so no game is played twice.
    for (int g = shard; g < gamesToPlay(); g += kShards) {
        ++games;
        figures.games = g;
        // Unsigned arithmetic wraps instead of overflowing, whatever the game number: game 0 gets
        // seed 17, game 1 gets 2654435778.
        std::mt19937 rng(static_cast<unsigned>(g) * 2654435761u + 17);
        std::vector<std::string> chunks;
        const int count = static_cast<int>(rng() % 600);
        // Most games get through the title and the registration of a few
        // players, so the turns themselves are soaked too.
        if (rng() % 4 != 0) {
            chunks.push_back("\n");
            chunks.push_back("n\n");
            const int players = 1 + static_cast<int>(rng() % 6);
            for (int p = 0; p < players; ++p) {
                chunks.push_back("P" + std::to_string(p) + "\n");
                // Suspect codes are drawn independently, so two players may ask for the same one.
                chunks.push_back(std::to_string(1 + rng() % 6) + "\n");
            }
            chunks.push_back("x\n");
        }
        for (int i = 0; i < count; ++i) {
            chunks.push_back(asTyped(randomChunk(rng)));
        }
        // The shard's games share one data directory and the winners add up in it, so each game is
        // compared with the file as it found it.
        const std::string winnersBefore = dir.read("winners.dat");

        std::string sink;
        ScreenBuffer screen(ScreenMode::Transcript, &sink);
        Console console(screen);
        std::streambuf* oldOut = std::cout.rdbuf(&screen);
        size_t next = 0;
        LiveKeyboard keyboard([] { return std::string(); },
                              [&](const std::string&) {
                                  // Nothing reads the screen here. Flushing before clearing drops
                                  // the pending output too, so the sink holds no more than what
                                  // was written since the last read.
                                  screen.flushPending();
                                  sink.clear();
                                  if (next >= chunks.size()) {
                                      // The empty string ends the input, wherever the game has got
                                      // to by then.
                                      return std::string();
                                  }
                                  figures.keys += static_cast<long long>(chunks[next].size());
                                  return chunks[next++];
                              });
        keyboard.install();
        const int status = runGame(console, static_cast<unsigned>(g));
        keyboard.uninstall();
        // The screen dies at the end of this pass, so std::cout must have its own buffer back
        // before that.
        std::cout.rdbuf(oldOut);

        // Running out of input must also end in status 0.
        if (status != 0) {
            fail("exit status " + std::to_string(status));
        }
        const std::string winnersAfter = dir.read("winners.dat");
        const int added = lineCount(winnersAfter) - lineCount(winnersBefore);
        // The old contents must still open the file, unchanged, with at most one line after them:
        // three records may become four, not five, nor three with one rewritten.
        if (winnersAfter.compare(0, winnersBefore.size(), winnersBefore) != 0 || added < 0 ||
            added > 1) {
            fail("winners.dat changed by more than one record");
        }
        figures.wins += added;
    }
    // The hook outlives this test, so it is cleared lest other tests' turns be checked and counted
    // here.
    afterTurn = nullptr;
    std::cout << "soak shard " << shard << ": " << games << " games, " << figures.turns
              << " turns checked, " << figures.keys << " bytes typed, " << figures.wins
              << " games won" << std::endl;
    for (const std::string& failure : figures.failures) {
        ADD_FAILURE() << failure;
    }
    EXPECT_GT(figures.turns, games);  // the games got as far as their turns
}

// The range leaves out its end, giving shards 0 to 3.
INSTANTIATE_TEST_SUITE_P(Shards, Soak, testing::Range(0, kShards));

}  // namespace
