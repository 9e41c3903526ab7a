// Games cut off and taken up again in-process, with the journal on: the
// game taken up ends exactly as the one never cut off.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cards/card.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "records/journal.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"

namespace {

constexpr unsigned kSeed = 3;
// What a later start would seed with; a game taken up must not use it.
constexpr unsigned kLaterSeed = 4;
const char* const kOldWinners = "Old defeated 1 players May 01, 2001.\n";
const char* const kOfferPrompt = "Take it up (y/n)?  ";

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three players: Ann on Miss Fairfax, Bob on Col. Bramley, Cy on Ms. Ashby.
// Bob and Cy end every turn at once; Ann walks into the Parlor, suggests Prof. Vane with the
// Crossbow there, and accuses the three cards nobody holds.
class ThreePlayers {
  public:
    std::string answer(const std::string& shown) {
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
        if (endsWith(shown, "Selection:  ")) {
            if (!contains(shown, "        Ann:\n")) {
                return "E\n";
            }
            if (contains(shown, "Make a [S]uggestion") && !suggesting_) {
                suggesting_ = true;
                return "S\n";
            }
            if (suggesting_) {
                accusing_ = true;
                return "A\n";
            }
            return contains(shown, "[R]oll the die") ? "R\n" : "E\n";
        }
        if (endsWith(shown, "Please enter direction:  ")) {
            return std::string(1, kPath[step_++]) + "\n";
        }
        if (endsWith(shown, "Enter suspect code:  ")) {
            return accusing_ ? std::to_string(solution(Suspect)) + "\n" : "2\n";
        }
        if (endsWith(shown, "Enter weapon code:  ")) {
            return accusing_ ? std::to_string(solution(Weapon)) + "\n" : "3\n";
        }
        if (endsWith(shown, "Enter room code:  ")) {
            return std::to_string(solution(Room)) + "\n";
        }
        if (endsWith(shown, "(y/n)  ")) {
            return "y\n";
        }
        noteHand(shown);
        return "\n";  // every other wait is for RETURN
    }

  private:
    void noteHand(const std::string& shown) {
        const std::string head = "You were dealt the following cards:  \n";
        const size_t at = shown.find(head);
        if (at == std::string::npos) {
            return;
        }
        size_t line = at + head.size();
        for (size_t end = shown.find('\n', line); end != std::string::npos && end > line + 8;
             line = end + 1, end = shown.find('\n', line)) {
            held_.insert(shown.substr(line + 8, end - line - 8));
        }
    }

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
    // From Miss Fairfax's start round the wall at (21, 18) to the Parlor's
    // door.
    static constexpr const char* kPath = "ULLLLLLDDR";
    int registered_ = 0;
    size_t step_ = 0;
    bool suggesting_ = false;
    bool accusing_ = false;
    std::set<std::string> held_;
};

struct Answer {
    std::string shown;
    std::string typed;
};

struct Played {
    std::string text;
    std::vector<Answer> exchanges;
};

// One run of the game with the journal on, in the current data directory,
// answered by `answer` whenever it waits; an empty answer ends the input.
Played play(const std::function<std::string(const std::string&)>& answer, unsigned seed = kSeed) {
    Played run;
    Transcript t;
    LiveKeyboard keyboard([&] { return t.text(); },
                          [&](const std::string& shown) {
                              // A game that goes wrong may ask without end.
                              if (run.exchanges.size() > 500) {
                                  ADD_FAILURE() << "endless game; last screen:\n" << shown;
                                  return std::string();
                              }
                              const std::string typed = answer(shown);
                              run.exchanges.push_back({shown, typed});
                              return typed;
                          });
    keyboard.install();
    GameOptions options;
    options.seed = seed;
    options.journal = true;
    EXPECT_EQ(runGame(t.console(), options), 0);
    keyboard.uninstall();
    run.text = t.text();
    return run;
}

// Types the given lines one a wait, then ends the input.
std::function<std::string(const std::string&)> typing(std::vector<std::string> lines) {
    auto next = std::make_shared<size_t>(0);
    return [lines = std::move(lines), next](const std::string&) {
        return *next < lines.size() ? lines[(*next)++] : std::string();
    };
}

std::vector<std::string> typedLines(const Played& run, size_t from, size_t to) {
    std::vector<std::string> lines;
    for (size_t i = from; i < to && i < run.exchanges.size(); ++i) {
        lines.push_back(run.exchanges[i].typed);
    }
    return lines;
}

// The whole game never cut off, played once.
struct Uninterrupted {
    Played run;
    std::string winners;
    bool journalLeft = true;
};

const Uninterrupted& uninterrupted() {
    static const Uninterrupted game = [] {
        Uninterrupted result;
        DataDir dir;
        dir.write("winners.dat", kOldWinners);
        ThreePlayers players;
        result.run = play([&](const std::string& shown) { return players.answer(shown); });
        result.winners = dir.read("winners.dat");
        result.journalLeft = journalExists(kJournalFile);
        return result;
    }();
    return game;
}

// The index of the `nth` exchange (from 1) whose screen shows `text`.
size_t exchangeShowing(const std::string& text, int nth) {
    const std::vector<Answer>& exchanges = uninterrupted().run.exchanges;
    for (size_t i = 0; i < exchanges.size(); ++i) {
        if (contains(exchanges[i].shown, text) && --nth == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "the game never showed " << text;
    return exchanges.size();
}

// Everything after the offer is what the uninterrupted game showed from the
// mark on, beginning with a cleared screen that shows `resumesWith`; nothing
// of the replay shows.
void expectEndsAsUninterrupted(const Played& takenUp, const std::string& resumesWith) {
    const size_t offer = takenUp.text.find(kOfferPrompt);
    ASSERT_NE(offer, std::string::npos) << takenUp.text;
    EXPECT_TRUE(contains(takenUp.text.substr(0, offer),
                         "played by\n            Bob (Col. Bramley)\n"
                         "            Ann (Miss Fairfax)\n"
                         "            Cy (Ms. Ashby)\n"));
    const std::string tail = takenUp.text.substr(offer + std::string(kOfferPrompt).size());
    EXPECT_EQ(tail.rfind(CLS, 0), 0u) << tail.substr(0, 200);
    EXPECT_FALSE(contains(tail, "M  U  R  K"));
    EXPECT_FALSE(contains(tail, "Please enter player's name"));
    ASSERT_GE(takenUp.exchanges.size(), 2u);
    EXPECT_TRUE(contains(takenUp.exchanges[1].shown, resumesWith)) << takenUp.exchanges[1].shown;
    EXPECT_TRUE(endsWith(uninterrupted().run.text, tail));
}

TEST(TakeUp, TheScriptedGameWalksSuggestsAndWins) {
    const Uninterrupted& game = uninterrupted();
    EXPECT_TRUE(contains(game.run.text, "Ann has 1 moves left."));
    EXPECT_TRUE(contains(game.run.text, "Ann suggests that:"));
    EXPECT_TRUE(contains(game.run.text, "Ann has correctly guessed the solution!"));
    EXPECT_TRUE(contains(game.winners, "Ann defeated 2 players "));
    // A won game leaves no journal.
    EXPECT_FALSE(game.journalLeft);
}

struct CutPoint {
    const char* name;
    const char* shownAtCut;  // the input ends at the wait whose screen shows this
    int nth;
    const char* resumesWith;  // on the first screen taken up
};

const CutPoint kCutPoints[] = {
    // The first look-away screen takes the line end the last name left.
    {"first private viewing", "copy your code, press [RETURN]", 1,
     "Will all players but Bob look away"},
    {"private viewing", "Please copy the following code", 2, "Will all players but Ann look away"},
    {"turn start", "        Bob:\n", 1, "        Bob:\n"},
    {"mid-walk", "Please enter direction:  ", 3, "        Ann:\n"},
    {"mid-suggestion", "Enter weapon code:  ", 1, "        Ann:\n"},
    {"before a winning accusation", "allowed to play.  (y/n)  ", 1, "        Ann:\n"},
};

TEST(TakeUp, ACutOffGameTakenUpEndsAsTheUninterruptedGame) {
    const Uninterrupted& whole = uninterrupted();
    for (const CutPoint& point : kCutPoints) {
        SCOPED_TRACE(point.name);
        DataDir dir;
        dir.write("winners.dat", kOldWinners);
        const size_t cut = exchangeShowing(point.shownAtCut, point.nth);
        play(typing(typedLines(whole.run, 0, cut)));
        ASSERT_TRUE(journalExists(kJournalFile));
        EXPECT_EQ(dir.read("winners.dat"), kOldWinners);

        // The journal holds exactly the lines typed before its last mark.
        const JournalContents journal = readJournal(kJournalFile);
        ASSERT_GT(journal.marks, 0);
        const size_t goesOnAt = journal.lines.size();
        ASSERT_LE(goesOnAt, cut);
        EXPECT_EQ(journal.lines, typedLines(whole.run, 0, goesOnAt));

        std::vector<std::string> keys = {"y\n"};
        for (const std::string& line :
             typedLines(whole.run, goesOnAt, whole.run.exchanges.size())) {
            keys.push_back(line);
        }
        const Played takenUp = play(typing(keys), kLaterSeed);
        expectEndsAsUninterrupted(takenUp, point.resumesWith);
        EXPECT_EQ(dir.read("winners.dat"), whole.winners);
        EXPECT_FALSE(journalExists(kJournalFile));
    }
}

// Cuts the scripted game off in the middle of Ann's first walk.
void cutOffMidWalk() {
    play(typing(
        typedLines(uninterrupted().run, 0, exchangeShowing("Please enter direction:  ", 3))));
    ASSERT_TRUE(journalExists(kJournalFile));
}

TEST(TakeUp, ATornLastMarkGoesOnFromTheMarkBefore) {
    DataDir dir;
    dir.write("winners.dat", kOldWinners);
    cutOffMidWalk();
    const JournalContents before = readJournal(kJournalFile);
    JournalMark bobsTurn = before.lastMark;
    bobsTurn.suspect = 1;
    const std::string torn = encodeLine("E\n") + encodeMark(bobsTurn);
    dir.write(kJournalFile, dir.read(kJournalFile) + torn.substr(0, torn.size() - 3));

    std::vector<std::string> keys = {"y\n"};
    const Played& whole = uninterrupted().run;
    for (const std::string& line : typedLines(whole, before.lines.size(), whole.exchanges.size())) {
        keys.push_back(line);
    }
    const Played takenUp = play(typing(keys), kLaterSeed);
    EXPECT_TRUE(contains(takenUp.text, "can be taken up at the start of Ann's turn."));
    expectEndsAsUninterrupted(takenUp, "        Ann:\n");
    EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);
}

TEST(TakeUp, DecliningRemovesTheJournalAndTheTitleFollows) {
    DataDir dir;
    cutOffMidWalk();
    const Played declined = play(typing({"n\n"}));
    const size_t offer = declined.text.find(kOfferPrompt);
    ASSERT_NE(offer, std::string::npos);
    const std::string title = CLS + "\n\n\n\n\n                        M  U  R  K\n";
    EXPECT_EQ(declined.text.substr(offer + 19, title.size()), title);
    // What is left is the journal of the game declined into, cut off at its
    // title: it has no mark, so the next start offers nothing and removes it.
    EXPECT_EQ(readJournal(kJournalFile).marks, 0);
    const Played next = play(typing({}));
    EXPECT_EQ(next.text.rfind("\n\n\n\n\n                        M  U  R  K\n", 0), 0u)
        << next.text.substr(0, 200);
}

TEST(TakeUp, AJournalThatCannotBeTakenUpIsRemovedWithALineWhy) {
    struct Case {
        const char* why;
        std::function<void(DataDir&)> spoil;
    };
    const auto withHeader = [](std::function<void(JournalHeader&)> change) {
        return [change](DataDir& dir) {
            JournalContents read = readJournal(kJournalFile);
            const std::string bytes = dir.read(kJournalFile);
            const size_t headerSize = encodeHeader(read.header).size();
            change(read.header);
            dir.write(kJournalFile, encodeHeader(read.header) + bytes.substr(headerSize));
        };
    };
    const Case cases[] = {
        {"was played on another board",
         [](DataDir& dir) { dir.write("boardinfo.dat", dir.read("boardinfo.dat") + "\n"); }},
        {"was left by another version of the game",
         withHeader([](JournalHeader& header) { header.gameVersion = "0.9.0"; })},
        {"could not be read", withHeader([](JournalHeader& header) { header.format = 2; })},
        {"could not be read",
         [](DataDir& dir) {
             std::string bytes = dir.read(kJournalFile);
             bytes[10] ^= 0x01;
             dir.write(kJournalFile, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DataDir dir;
        cutOffMidWalk();
        c.spoil(dir);
        const Played run = play(typing({}));
        EXPECT_EQ(run.text.rfind("        The unfinished game " + std::string(c.why) +
                                     "; it has been removed.\n"
                                     "\n\n\n\n\n                        M  U  R  K\n",
                                 0),
                  0u)
            << run.text.substr(0, 200);
        EXPECT_FALSE(contains(run.text, kOfferPrompt));
    }
}

TEST(TakeUp, EveryNormalEndRemovesTheJournal) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        const char* shown;
    };
    // One player, Ann, who accuses the first suspect, weapon and room: the
    // solution of this seed is not those three, so nobody wins.
    const Case cases[] = {
        {"nobody won",
         {"\n", "n\n", "Ann\n", "5\n", "x\n", "\n", "\n", "\n", "A\n", "1\n", "1\n", "1\n", "y\n",
          "\n", "\n"},
         "Nobody won!  The solution was:"},
        {"nobody registered", {"\n", "n\n", "x\n", "\n"}, "Have a nice day!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        const Played run = play(typing(c.keys));
        EXPECT_TRUE(contains(run.text, c.shown));
        EXPECT_FALSE(journalExists(kJournalFile));
    }
}

TEST(TakeUp, OffByDefault) {
    DataDir dir;
    Transcript t("\n");
    EXPECT_EQ(runGame(t.console(), 1u), 0);
    EXPECT_FALSE(journalExists(kJournalFile));
}

}  // namespace

namespace {

// A replay that runs out of lines before its last mark, on a modelled
// terminal: the game goes live before the keyboard is read, with the screen of
// the point where the replay stopped painted, not the offer.
TEST(TakeUp, AReplayThatRunsOutEarlyGoesLiveWithThatPointsScreen) {
    DataDir dir;
    dir.write("winners.dat", kOldWinners);
    cutOffMidWalk();
    // A second copy of the last mark: the lines of the walk are replayed and
    // run out before the game comes to it.
    const JournalContents before = readJournal(kJournalFile);
    dir.write(kJournalFile, dir.read(kJournalFile) + encodeMark(before.lastMark));

    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(100, 60);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    TerminalScreen terminal(100, 60);
    std::vector<std::string> waits;  // what the terminal shows at each wait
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
            return waits.size() == 1 ? std::string("y\n") : std::string();
        });
    keyboard.install();
    GameOptions options;
    options.seed = kLaterSeed;
    options.journal = true;
    runGame(console, options);
    keyboard.uninstall();
    std::cout.rdbuf(oldOut);

    ASSERT_EQ(waits.size(), 2u);
    EXPECT_TRUE(contains(waits[0], "Take it up (y/n)?")) << waits[0];
    EXPECT_FALSE(contains(waits[1], "Take it up")) << waits[1];
    EXPECT_TRUE(contains(waits[1], "moves left.\n        Please enter direction:")) << waits[1];
}

}  // namespace
