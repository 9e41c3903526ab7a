// Games cut off and taken up again in-process, with the journal on: the
// game taken up ends exactly as the one never cut off.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "records/journal.h"
#include "records/journalfile.h"
#include "records/rollfile.h"
#include "support/datadir.h"
#include "support/errorcapture.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/screentext.h"
#include "support/stopmessage.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/reads.h"

namespace {

constexpr unsigned kSeed = 3;
// What a later start would seed with; a game taken up must not use it.
constexpr unsigned kLaterSeed = 4;
const char* const kOldWinners = "Old defeated 1 players May 01, 2001.\n";
const char* const kOfferPrompt = "Take it up (y/n)?  ";
// The name an earlier version gave its one journal.
const char* const kOld = "unfinished-game.dat";

// The one journal in the working directory; empty when there is none.
std::string theJournal() {
    const std::vector<std::string> names = journalNames();
    EXPECT_LE(names.size(), 1u);
    return names.empty() ? std::string() : names[0];
}

bool journalLeft() {
    return !journalNames().empty();
}

JournalContents readTheJournal(const DataDir& dir) {
    return parseJournal(dir.read(theJournal()));
}

// Three players: Ann on Miss Fairfax, Bob on Col. Bramley, Cy on Ms. Ashby.
// Bob and Cy end every turn at once; Ann walks into the Parlor (from Miss
// Fairfax's start round the wall at (21, 18) to the Parlor's door), suggests
// Prof. Vane with the Crossbow there, and accuses the three cards nobody
// holds.
ScreenPlayer threePlayers() {
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5", "Bob", "1", "Cy", "6"};
    plan.atMenu = ScreenPlayer::AtMenu::Walk;
    plan.walker = "Ann";
    plan.path = "ULLLLLLDDR";
    plan.suggestedSuspect = 2;
    plan.suggestedWeapon = 3;
    plan.accusation = ScreenPlayer::Accusation::Solution;
    return ScreenPlayer(plan);
}

struct Answer {
    std::string shown;
    std::string typed;
};

struct Played {
    std::string text;
    std::vector<Answer> exchanges;
    ReturnRule rule = ReturnRule::Stream;  // the table's at the end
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
    {
        Table table(t.console());
        EXPECT_EQ(runGame(table, options), 0);
        run.rule = table.returnRule();
    }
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
        ScreenPlayer players = threePlayers();
        result.run = play([&](const std::string& shown) { return players.answer(shown); });
        result.winners = dir.read("winners.dat");
        result.journalLeft = journalLeft();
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
        ASSERT_TRUE(journalLeft());
        EXPECT_EQ(dir.read("winners.dat"), kOldWinners);

        // The journal holds exactly the lines typed before its last mark.
        const JournalContents journal = readTheJournal(dir);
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
        EXPECT_FALSE(journalLeft());
    }
}

// Cuts the scripted game off in the middle of Ann's first walk.
void cutOffMidWalk() {
    play(typing(
        typedLines(uninterrupted().run, 0, exchangeShowing("Please enter direction:  ", 3))));
    ASSERT_TRUE(journalLeft());
}

TEST(TakeUp, ATornLastMarkGoesOnFromTheMarkBefore) {
    DataDir dir;
    dir.write("winners.dat", kOldWinners);
    cutOffMidWalk();
    const JournalContents before = readTheJournal(dir);
    JournalMark bobsTurn = before.lastMark;
    bobsTurn.suspect = 1;
    const std::string torn = encodeLine("E\n") + encodeMark(bobsTurn);
    dir.write(theJournal(), dir.read(theJournal()) + torn.substr(0, torn.size() - 3));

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
    // The game declined into was cut off at its title, before its first
    // mark: it left no journal, and the next start offers nothing.
    EXPECT_FALSE(journalLeft());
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
            JournalContents read = readTheJournal(dir);
            const std::string bytes = dir.read(theJournal());
            const size_t headerSize = encodeHeader(read.header).size();
            change(read.header);
            dir.write(theJournal(), encodeHeader(read.header) + bytes.substr(headerSize));
        };
    };
    const Case cases[] = {
        {"was played on another board",
         [](DataDir& dir) { dir.write("boardinfo.dat", dir.read("boardinfo.dat") + "\n"); }},
        {"was left by another version of the game",
         withHeader([](JournalHeader& header) { header.gameVersion = "0.9.0"; })},
        {"could not be read",
         withHeader([](JournalHeader& header) { header.format = kJournalFormat + 1; })},
        {"could not be read",
         withHeader([](JournalHeader& header) { header.started = 9000000000000000000LL; })},
        {"could not be read",
         [](DataDir& dir) {
             std::string bytes = dir.read(theJournal());
             bytes[10] ^= 0x01;
             dir.write(theJournal(), bytes);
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
        EXPECT_FALSE(journalLeft());
    }
}

TEST(TakeUp, OffByDefault) {
    DataDir dir;
    Transcript t("\n");
    EXPECT_EQ(runGame(t.console(), 1u), 0);
    EXPECT_FALSE(journalLeft());
}

}  // namespace

namespace {

// The keys that take up the journal left in the folder, answering the offer
// with `choice`, then play the rest of the scripted game from where it goes
// on.
std::vector<std::string> keysToTakeUp(const JournalContents& journal, const std::string& choice) {
    std::vector<std::string> keys = {choice};
    const Played& whole = uninterrupted().run;
    for (const std::string& line :
         typedLines(whole, journal.lines.size(), whole.exchanges.size())) {
        keys.push_back(line);
    }
    return keys;
}

// A game running in this folder holds its journal: another start neither
// offers, nor changes, nor removes it, and keeps a journal of its own; once
// both are cut off, the offer asks which, and each can be taken up.
TEST(TakeUp, TwoGamesInOneFolderKeepTheirOwnJournals) {
    DataDir dir;
    dir.write("winners.dat", kOldWinners);
    cutOffMidWalk();
    const std::string first = theJournal();
    const std::string firstBytes = dir.read(first);
    {
        JournalFile running;  // the first game, still being played
        JournalContents contents;
        ASSERT_EQ(running.open(first, contents), JournalFound::Opened);
        const Played second = play(typing(
            typedLines(uninterrupted().run, 0, exchangeShowing("Please enter direction:  ", 3))));
        EXPECT_FALSE(contains(second.text, kOfferPrompt));
        EXPECT_FALSE(contains(second.text, "unfinished"));
        EXPECT_EQ(dir.read(first), firstBytes);
    }
    std::vector<std::string> names = journalNames();
    ASSERT_EQ(names.size(), 2u);

    // Both wait; the offer names both, and the one not chosen stays.
    const JournalContents journal = parseJournal(dir.read(names[0]));
    const Played chosen = play(typing(keysToTakeUp(journal, "1\n")), kLaterSeed);
    const size_t offer = chosen.text.find(
        "Take up which one (1-2, or n for a new game; the "
        "others wait)?  ");
    ASSERT_NE(offer, std::string::npos) << chosen.text.substr(0, 600);
    EXPECT_EQ(chosen.text.rfind("\n\n        2 unfinished games can be taken up:\n\n        1.  "
                                "From ",
                                0),
              0u)
        << chosen.text.substr(0, 300);
    EXPECT_EQ(count(chosen.text.substr(0, offer), "at the start of Ann's turn.\n"), 2u);
    const std::string tail = chosen.text.substr(chosen.text.find("?  ", offer) + 3);
    EXPECT_EQ(tail.rfind(CLS, 0), 0u) << tail.substr(0, 200);
    EXPECT_TRUE(endsWith(uninterrupted().run.text, tail)) << tail.substr(0, 300);
    EXPECT_EQ(journalNames(), std::vector<std::string>{names[1]});
    EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);

    // The roll as it was, so that the winner's screen is the same again.
    dir.write("winners.dat", kOldWinners);
    const Played other = play(typing(keysToTakeUp(journal, "y\n")), kLaterSeed);
    expectEndsAsUninterrupted(other, "        Ann:\n");
    EXPECT_FALSE(journalLeft());
    EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);
}

// Where a journal should be, something else: a line says why it is left
// alone, and the game goes on to its title without waiting on it.
TEST(TakeUp, AFileThatIsNoJournalIsLeftAloneWithALine) {
    const struct {
        const char* what;
        void (*plant)(const DataDir& dir);
        const char* why;
    } cases[] = {
        {"a FIFO", [](const DataDir& dir) { ASSERT_EQ(::mkfifo(dir.file(kOld).c_str(), 0600), 0); },
         "is not a regular file"},
        {"a link to /dev/urandom",
         [](const DataDir& dir) {
             std::filesystem::create_symlink("/dev/urandom", dir.file(kOld));
         },
         "is not a regular file"},
        {"a folder", [](const DataDir& dir) { std::filesystem::create_directory(dir.file(kOld)); },
         "is not a regular file"},
        {"a 4 GiB sparse file",
         [](const DataDir& dir) {
             dir.write(kOld, "x");
             std::filesystem::resize_file(dir.file(kOld), std::uintmax_t{4} << 30);
         },
         "is too large to be a journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        c.plant(dir);
        for (int start = 0; start < 2; ++start) {
            const Played run = play(typing({}));
            EXPECT_EQ(run.text.rfind("        unfinished-game.dat " + std::string(c.why) +
                                         "; it has been left alone.\n"
                                         "\n\n\n\n\n                        M  U  R  K\n",
                                     0),
                      0u)
                << run.text.substr(0, 200);
        }
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.file(kOld))));
    }
}

// Scripted journal failures: from the journal's call numbered `failAt` (from
// 1) on, the write or the flush fails.
int journalCallsMade = 0;
int journalFailAt = 0;
bool journalFailsNow() {
    if (++journalCallsMade >= journalFailAt) {
        errno = ENOSPC;
        return true;
    }
    return false;
}
std::ptrdiff_t failingJournalWrite(platform::FileHandle fd, const void* buffer, size_t size) {
    return journalFailsNow() ? -1 : ::write(fd, buffer, size);
}
bool failingJournalSync(platform::FileHandle fd) {
    return !journalFailsNow() && ::fdatasync(fd) == 0;
}

TEST(TakeUp, AJournalThatFailsSaysSoOnceAndTheGamePlaysOn) {
    const struct {
        const char* what;
        JournalCalls calls;
        int failAt;
    } cases[] = {
        {"its making",
         {failingJournalWrite, platform::syncData, platform::truncateTo, platform::nameFile},
         1},
        {"a line in the first walk",
         {failingJournalWrite, platform::syncData, platform::truncateTo, platform::nameFile},
         20},
        {"a flush at a later mark",
         {platform::writeSome, failingJournalSync, platform::truncateTo, platform::nameFile},
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", kOldWinners);
        const JournalCalls saved = journalCalls;
        journalCalls = c.calls;
        journalCallsMade = 0;
        journalFailAt = c.failAt;
        // The notice stands under the prompt it came at; the players answer
        // the prompt.
        ScreenPlayer players = threePlayers();
        const Played run = play([&](const std::string& shown) { return players.answer(shown); });
        journalCalls = saved;
        EXPECT_EQ(count(run.text, kJournalNotice), 1u);
        EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);
        EXPECT_FALSE(journalLeft());
    }
}

// What the end of a won game does, cut off at each step by a kill (a child
// that exits at once from inside the call), then taken up: the win is in the
// roll exactly once, and the screens from the offer on are the uninterrupted
// game's.
enum class KillAt { WinJournalled, RollFlushed, FolderFlushed };
KillAt killAt;
int rollFlushes = 0;
std::ptrdiff_t killingJournalWrite(platform::FileHandle fd, const void* buffer, size_t size) {
    const ssize_t written = ::write(fd, buffer, size);
    if (killAt == KillAt::WinJournalled && size > 0 && *static_cast<const char*>(buffer) == 'W') {
        ::fdatasync(fd);
        _exit(9);
    }
    return written;
}
bool killingRollFsync(platform::FileHandle fd) {
    const bool result = ::fsync(fd) == 0;
    ++rollFlushes;
    if ((killAt == KillAt::RollFlushed && rollFlushes == 1) ||
        (killAt == KillAt::FolderFlushed && rollFlushes == 2)) {
        _exit(9);
    }
    return result;
}

TEST(TakeUp, AWinCutOffAsItIsRecordedIsRecordedOnce) {
    const struct {
        const char* what;
        KillAt at;
        bool rollChanged;  // the roll already holds the win when the game is killed
    } cases[] = {
        {"the win journalled, the roll untouched", KillAt::WinJournalled, false},
        {"the new roll flushed, not yet renamed", KillAt::RollFlushed, false},
        {"the new roll renamed, the journal left", KillAt::FolderFlushed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", kOldWinners);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAt = c.at;
            rollFlushes = 0;
            journalCalls.write = killingJournalWrite;
            rollCalls.sync = killingRollFsync;
            ScreenPlayer players = threePlayers();
            play([&](const std::string& shown) { return players.answer(shown); });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
        EXPECT_EQ(dir.read("winners.dat"), c.rollChanged ? uninterrupted().winners : kOldWinners);
        const JournalContents journal = readTheJournal(dir);
        ASSERT_TRUE(journal.winPending);

        const Played takenUp = play(typing(keysToTakeUp(journal, "y\n")), kLaterSeed);
        EXPECT_TRUE(contains(takenUp.text, "can be taken up to record Ann's win.\n"));
        const size_t offer = takenUp.text.find(kOfferPrompt);
        ASSERT_NE(offer, std::string::npos);
        const std::string tail = takenUp.text.substr(offer + std::string(kOfferPrompt).size());
        EXPECT_TRUE(contains(tail, "List of Winners"));
        EXPECT_TRUE(endsWith(uninterrupted().run.text, tail)) << tail.substr(0, 300);
        EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);
        EXPECT_FALSE(journalLeft());
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            left.insert(entry.path().filename().string());
        }
        std::set<std::string> shipped = {"winners.dat"};
        for (const auto& entry : std::filesystem::directory_iterator(shippedDataDir())) {
            shipped.insert(entry.path().filename().string());
        }
        EXPECT_EQ(left, shipped) << "only the data files and the roll are left";
    }
}

TEST(TakeUp, ARollThatCannotBeWrittenKeepsTheJournalForTheNextStart) {
    DataDir dir;
    dir.write("winners.dat", kOldWinners);
    const RollCalls saved = rollCalls;
    rollCalls.sync = [](platform::FileHandle) {
        errno = EIO;
        return false;
    };
    ScreenPlayer players = threePlayers();
    {
        ErrorCapture errors;
        play([&](const std::string& shown) { return players.answer(shown); });
        EXPECT_TRUE(contains(errors.text(), "could not rewrite winners.dat")) << errors.text();
    }
    rollCalls = saved;
    EXPECT_EQ(dir.read("winners.dat"), kOldWinners);
    const JournalContents journal = readTheJournal(dir);
    ASSERT_TRUE(journal.winPending);
    play(typing(keysToTakeUp(journal, "y\n")), kLaterSeed);
    EXPECT_EQ(dir.read("winners.dat"), uninterrupted().winners);
    EXPECT_FALSE(journalLeft());
}

// A start that stops for want of a data file leaves no journal behind.
TEST(TakeUp, AStartThatStopsLeavesNoJournal) {
    DataDir dir;
    dir.remove("graphic_suspects.dat");
    EXPECT_NE(stopMessage([] {
                  play(typing({"\n", "n\n"}));
              }).find("graphic_suspects.dat"),
              std::string::npos);
    EXPECT_FALSE(journalLeft());
}

}  // namespace

namespace {

// A game taken up follows the rule for waits it was begun under, whatever
// this start would have chosen.
TEST(TakeUp, AGameTakenUpFollowsTheRuleItWasBegunUnder) {
    DataDir dir;
    cutOffMidWalk();
    EXPECT_TRUE(readTheJournal(dir).header.ruleKnown);
    EXPECT_EQ(readTheJournal(dir).header.rule, ReturnRule::Stream);
    const std::string bytes = dir.read(theJournal());
    JournalContents journal = readTheJournal(dir);
    const size_t headerSize = encodeHeader(journal.header).size();
    journal.header.rule = ReturnRule::Terminal;
    dir.write(theJournal(), encodeHeader(journal.header) + bytes.substr(headerSize));
    EXPECT_EQ(play(typing({"y\n"}), kLaterSeed).rule, ReturnRule::Terminal);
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
    const JournalContents before = readTheJournal(dir);
    dir.write(theJournal(), dir.read(theJournal()) + encodeMark(before.lastMark));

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
