// winners.dat under attack: failing reads and writes, games ending together,
// files that are not a roll, and the order in which the new roll reaches the
// disk.
#include "records/rollfile.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fanout.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "records/winners.h"
#include "support/datadir.h"
#include "support/errorcapture.h"
#include "support/stopmessage.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

// Wins are shown with these 15 blanks in front but stand in winners.dat without them, so the tests
// add them only to what they expect on a screen.
const std::string kIndent(15, ' ');
const std::string kBefore =
    "Ann defeated 3 players May 01, 2003.\nBob defeated 1 players June 02, 2003.\n";
const std::string kSam = "Sam defeated 2 players March 07, 2004.\n";

std::tm march7() {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 104 and 2 give March 2004, the date written
    // in kSam. The two must stay in step.
    when.tm_year = 104;
    when.tm_mon = 2;
    when.tm_mday = 7;
    return when;
}

Player named(const std::string& name) {
    Player player;
    player.setCharacter(name, 1, true);
    return player;
}

// Puts the real calls back whatever a test has put in their place.
class RollCallsRestored {
  public:
    // Saves the table as it stands, so the object must be made before a test changes rollCalls.
    // The destructor also runs when a failed ASSERT leaves the test early, which keeps a scripted
    // failure out of the next test.
    RollCallsRestored() : saved_(rollCalls) {}
    ~RollCallsRestored() { rollCalls = saved_; }

  private:
    RollCalls saved_;
};

struct Outcome {
    std::string screen;
    std::string errors;
};

// Name, count and date make up exactly the record in kSam. The roll is looked for in the current
// folder, so a DataDir must be alive. Both texts are taken while the captures still stand.
Outcome recordSam() {
    ErrorCapture errors;
    Transcript t;
    recordWinner(t.console(), named("Sam"), 2, march7());
    return {t.text(), errors.text()};
}

// A set, because a folder is listed in no fixed order. Comparing it before and after a win shows a
// temporary left behind as well as a file gone.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void expectOneLineNaming(const std::string& errors, const std::string& words) {
    EXPECT_NE(errors.find("winners.dat"), std::string::npos) << errors;
    EXPECT_NE(errors.find(words), std::string::npos) << errors;
    // The first line end has to be the last character, which rules out a second line. For an empty
    // text both sides would be npos, but the two searches above have then already failed.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
}

// --- Reads and writes that fail -------------------------------------------

// Scripted reads: each entry is the most a read may return, or -errno.
std::vector<long> readScript;
size_t readsDone = 0;
std::ptrdiff_t scriptedRead(platform::FileHandle fd, void* buffer, size_t size) {
    if (readsDone < readScript.size()) {
        const long step = readScript[readsDone++];
        if (step < 0) {
            errno = static_cast<int>(-step);
            return -1;
        }
        // A step can only shorten the read: 1000 against a roll of 75 bytes still gives the 75. A
        // step of 0 would look like the end of the file, so no script has one.
        size = std::min(size, static_cast<size_t>(step));
    }
    return ::read(fd, buffer, size);
}

TEST(WinnersFile, AReadThatFailsLeavesTheRollByteForByteAndSaysSo) {
    // The first record is 37 bytes with its line end, so {10, -EIO} breaks off inside it and shows
    // nothing, while {37, -EIO} has read it whole. With {1000, -EIO} all 75 bytes have come, but
    // the read that would return 0 fails, so there might be more and the roll must not be
    // rewritten from what was read. Two hundred steps of one byte are more than the roll needs.
    const struct {
        const char* what;
        std::vector<long> reads;
        bool recorded;
        const char* shown;  // the records read whole before the failure
    } cases[] = {
        {"an error on the first read", {-EIO}, false, ""},
        {"an error after a short read", {10, -EIO}, false, ""},
        {"an error after the first record",
         {37, -EIO},
         false,
         "Ann defeated 3 players May 01, 2003.\n"},
        {"an error after the whole roll, before its end is seen",
         {1000, -EIO},
         false,
         "Ann defeated 3 players May 01, 2003.\nBob defeated 1 players June 02, 2003.\n"},
        {"short reads of one byte are no error", std::vector<long>(200, 1), true, ""},
        {"an interrupted read is made again", {-EINTR, 5, -EINTR}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RollCallsRestored restored;
        DataDir dir;
        dir.write("winners.dat", kBefore);
        const auto before = entries(dir.path());
        readScript = c.reads;
        readsDone = 0;
        rollCalls.read = scriptedRead;
        const Outcome out = recordSam();
        EXPECT_EQ(entries(dir.path()), before) << "nothing left beside the roll";
        if (c.recorded) {
            EXPECT_EQ(dir.read("winners.dat"), kBefore + kSam);
            EXPECT_EQ(out.errors, "");
        } else {
            EXPECT_EQ(dir.read("winners.dat"), kBefore);
            expectOneLineNaming(out.errors, "not recorded");
            // The roll is shown as it is read: what came before the failure.
            std::string shown;
            std::istringstream records(c.shown);
            for (std::string record; std::getline(records, record);) {
                shown += kIndent + record + "\n";
            }
            EXPECT_EQ(out.screen, shown + kIndent + kSam);
        }
    }
}

std::ptrdiff_t failingWrite(platform::FileHandle, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
std::ptrdiff_t shortWriteThenFull(platform::FileHandle fd, const void* buffer, size_t size) {
    // The count is kept between calls: odd calls write up to 7 bytes, even ones fail. The case
    // thus depends on the rewrite giving up at the first error, when a part of the new roll is
    // already in its file.
    static int calls = 0;
    if (++calls % 2 == 1) {
        return ::write(fd, buffer, std::min<size_t>(size, 7));
    }
    errno = ENOSPC;
    return -1;
}
bool failingFsync(platform::FileHandle) {
    errno = EIO;
    return false;
}

TEST(WinnersFile, AFailedRewriteKeepsTheOldRollAndSaysSo) {
    const struct {
        const char* what;
        RollCalls calls;
    } cases[] = {
        {"a full disk", {platform::readSome, failingWrite, platform::syncAll}},
        {"a disk that fills part-way", {platform::readSome, shortWriteThenFull, platform::syncAll}},
        {"a flush to the disk that fails", {platform::readSome, platform::writeSome, failingFsync}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RollCallsRestored restored;
        DataDir dir;
        dir.write("winners.dat", kBefore);
        const auto before = entries(dir.path());
        rollCalls = c.calls;
        const Outcome out = recordSam();
        EXPECT_EQ(out.screen, kIndent + "Ann defeated 3 players May 01, 2003.\n" + kIndent +
                                  "Bob defeated 1 players June 02, 2003.\n" + kIndent + kSam);
        EXPECT_EQ(dir.read("winners.dat"), kBefore);
        EXPECT_EQ(entries(dir.path()), before) << "the new roll is removed";
        expectOneLineNaming(out.errors, "could not rewrite");
    }
}

// --- Where the warning shows ---------------------------------------------

// A terminal kept as a screen model, and what it shows.
struct ModelledTerminal {
    std::string sink;
    // Holds a pointer to sink, so sink must be declared before it: members are built in the order
    // of their declaration and destroyed in reverse.
    ScreenBuffer screen{ScreenMode::Model, &sink};
    TerminalScreen shown{80, 24};

    ModelledTerminal() {
        screen.resize(80, 24);
        screen.assumeCleared(7);
    }
    std::string text() {
        // Moves what is still pending into sink, feeds it to the terminal and empties sink, so
        // that no byte is fed twice. shown keeps its state, so text can be called again and still
        // gives the whole picture.
        screen.flushPending();
        shown.feed(sink);
        sink.clear();
        return shown.text();
    }
};

const std::string kRewriteWarning =
    "murk: could not rewrite winners.dat; the list of past winners is unchanged";

// Records Sam's win on the console's screens with the roll's flush failing;
// returns what the error stream was given.
std::string recordSamUnflushed(Console& console, std::streambuf* out) {
    RollCallsRestored restored;
    rollCalls.sync = failingFsync;
    ErrorCapture errors;
    // What is written through std::cout must land on the same screens as the console's output. The
    // old buffer goes back before returning, since out belongs to the calling test and ends with
    // it.
    std::streambuf* old = std::cout.rdbuf(out);
    recordWinner(console, named("Sam"), 2, march7());
    std::cout.rdbuf(old);
    return errors.text();
}

// On a modelled terminal the warning is part of the picture: on the row under
// the list, and there again when every cell is painted anew.
TEST(WinnersFile, OnATerminalTheWarningIsPaintedUnderTheList) {
    DataDir dir;
    dir.write("winners.dat", kBefore);
    ModelledTerminal terminal;
    Console console(terminal.screen);
    EXPECT_EQ(recordSamUnflushed(console, &terminal.screen), "");
    const std::string under = kIndent + kSam + kRewriteWarning;
    EXPECT_NE(terminal.text().find(under), std::string::npos) << terminal.text();
    // Setting even the same size has everything painted again. text has just emptied sink, so the
    // new terminal is fed the repaint alone and can show the warning only if the model kept it.
    terminal.screen.resize(80, 24);
    TerminalScreen again(80, 24);
    terminal.screen.flushPending();
    again.feed(terminal.sink);
    EXPECT_NE(again.text().find(under), std::string::npos) << again.text();
}

// While seats are hosted the warning shows on every screen the list goes to,
// and on the error stream once when a screen is no model.
TEST(WinnersFile, HostedTheWarningShowsWhereTheListDoes) {
    const struct {
        const char* what;
        int only;  // the one seat addressed, or -1 for everyone
    } cases[] = {{"a public screen", -1}, {"one seat's screen", 3}};
    // Places are not array indexes: place 1 is left empty, and seat 3 is terminals[2].
    constexpr int kPlaces[3] = {0, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", kBefore);
        ModelledTerminal terminals[3];
        ScreenFanOut fanOut;
        for (int i = 0; i < 3; ++i) {
            fanOut.setScreen(kPlaces[i], &terminals[i].screen);
        }
        if (c.only >= 0) {
            fanOut.addressOnly(c.only);
        }
        Console console(terminals[0].screen);
        console.setFanOut(&fanOut);
        EXPECT_EQ(recordSamUnflushed(console, &fanOut), "");
        for (int i = 0; i < 3; ++i) {
            const bool addressed = c.only < 0 || kPlaces[i] == c.only;
            const std::string text = terminals[i].text();
            EXPECT_EQ(text.find(kIndent + kSam + kRewriteWarning) != std::string::npos, addressed)
                << "place " << kPlaces[i] << ":\n"
                << text;
            EXPECT_EQ(text.find(kRewriteWarning) != std::string::npos, addressed);
        }
    }
    // Transcripts are no model, so here the warning belongs on the error stream, and exactly once
    // although there are two screens. The sinks are compared without a flush by the test, so the
    // list must already have been handed on when recordWinner returns.
    DataDir dir;
    dir.write("winners.dat", kBefore);
    std::string sinks[2];
    ScreenBuffer host(ScreenMode::Transcript, &sinks[0]);
    ScreenBuffer seat(ScreenMode::Transcript, &sinks[1]);
    ScreenFanOut fanOut;
    fanOut.setScreen(0, &host);
    fanOut.setScreen(2, &seat);
    Console console(host);
    console.setFanOut(&fanOut);
    EXPECT_EQ(recordSamUnflushed(console, &fanOut), kRewriteWarning + "\n");
    for (const std::string& sink : sinks) {
        EXPECT_EQ(sink, kIndent + "Ann defeated 3 players May 01, 2003.\n" + kIndent +
                            "Bob defeated 1 players June 02, 2003.\n" + kIndent + kSam)
            << "the list is handed on before the warning";
    }
}

// --- Durability ---------------------------------------------------------

struct Flush {
    bool folder;
    // Whether the flushed file is the one named winners.dat at that moment, found by comparing
    // inodes. It is false for the new roll as long as that has not been renamed.
    bool isTheRoll;
    std::string flushed;  // what the flushed file held
    std::string roll;     // what winners.dat held then
};
// watchedFsync is given only a handle, so it leaves what it saw here for the test, which empties
// the list first.
std::vector<Flush> flushes;

std::string readAllOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool watchedFsync(platform::FileHandle fd) {
    struct stat status {};
    struct stat roll {};
    fstat(fd, &status);
    stat("winners.dat", &roll);
    Flush flush{S_ISDIR(status.st_mode), status.st_ino == roll.st_ino, "",
                readAllOf("winners.dat")};
    if (!flush.folder) {
        // Opening the handle's entry in /proc reads the file from its start, without knowing the
        // temporary's name and without moving the handle's own offset. A folder cannot be read
        // this way, hence the check.
        flush.flushed = readAllOf("/proc/self/fd/" + std::to_string(fd));
    }
    flushes.push_back(flush);
    return platform::syncAll(fd);
}

TEST(WinnersFile, TheNewRollReachesTheDiskBeforeItsRenameAndTheFolderAfter) {
    RollCallsRestored restored;
    DataDir dir;
    dir.write("winners.dat", kBefore);
    flushes.clear();
    rollCalls.sync = watchedFsync;
    EXPECT_EQ(recordSam().errors, "");
    // Exactly two flushes, in this order. The new roll is flushed whole under another name while
    // winners.dat still holds the old one; were the rename first, a power cut could leave the name
    // on a file whose bytes never reached the disk. The flush of the folder then makes the rename
    // itself last.
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_FALSE(flushes[0].folder);
    EXPECT_FALSE(flushes[0].isTheRoll) << "flushed after the rename";
    EXPECT_EQ(flushes[0].flushed, kBefore + kSam);
    EXPECT_EQ(flushes[0].roll, kBefore);
    EXPECT_TRUE(flushes[1].folder);
    EXPECT_EQ(flushes[1].roll, kBefore + kSam) << "the folder is flushed after the rename";
}

// --- Games ending together ----------------------------------------------

// Several games, each a process of its own, win round after round in the same
// folder; every record of every game must be in the roll, in each game's
// order, and every line a whole record.
TEST(WinnersFile, GamesEndingTogetherLoseNoRecordAndWriteNoStrayLine) {
    constexpr int kGames = 3;
    constexpr int kRounds = 100;
    DataDir dir;
    dir.write("winners.dat", kBefore);
    std::vector<pid_t> games;
    for (int game = 0; game < kGames; ++game) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string sink;
            ScreenBuffer screen(ScreenMode::Transcript, &sink);
            Console console(screen);
            // The child has its own copy of the streams, so this does not touch the parent's. What
            // the game says on std::cerr is collected and turned into the exit code below.
            std::cout.rdbuf(&screen);
            std::ostringstream errors;
            std::cerr.rdbuf(errors.rdbuf());
            for (int round = 0; round < kRounds; ++round) {
                recordWinner(console,
                             named("G" + std::to_string(game) + "r" + std::to_string(round)), 2,
                             march7());
                screen.flushPending();
                sink.clear();
            }
            // _exit leaves at once, without running destructors or flushing stdio buffers copied
            // from the parent, so the child neither ends the parent's test objects nor prints its
            // output twice. The code 3 says that something was written to std::cerr.
            _exit(errors.str().empty() ? 0 : 3);
        }
        games.push_back(pid);
    }
    for (const pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a game stopped or said something: " << status;
    }
    std::istringstream lines(dir.read("winners.dat"));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Ann defeated 3 players May 01, 2003.");
    std::getline(lines, line);
    EXPECT_EQ(line, "Bob defeated 1 players June 02, 2003.");
    int next[kGames] = {};
    int count = 0;
    while (std::getline(lines, line)) {
        // sscanf alone would accept any text after the numbers, so the record is built again from
        // them and compared. "G1r42 defeated 2 players March 07, 2004." gives 1 and 42 and
        // matches; half a record, or two run together, does not.
        int game = -1;
        int round = -1;
        // Whole only if it reads back as exactly the record a game writes.
        const bool whole = std::sscanf(line.c_str(), "G%dr%d", &game, &round) == 2 &&
                           line == "G" + std::to_string(game) + "r" + std::to_string(round) +
                                       " defeated 2 players March 07, 2004.";
        ASSERT_TRUE(whole) << "stray line: " << line;
        ASSERT_TRUE(game >= 0 && game < kGames) << line;
        // Records of different games may be mixed in any order; only within one game must the
        // rounds follow one another.
        EXPECT_EQ(round, next[game]) << "game " << game << " out of order";
        next[game] = round + 1;
        ++count;
    }
    EXPECT_EQ(count, kGames * kRounds) << "records lost";
    std::set<std::string> expected = {"winners.dat"};
    for (const auto& entry : fs::directory_iterator(shippedDataDir())) {
        expected.insert(entry.path().filename().string());
    }
    EXPECT_EQ(entries(dir.path()), expected) << "temporary files left behind";
}

// --- What stands where the roll should be -------------------------------

struct Planted {
    const char* what;
    void (*plant)(const DataDir& dir);
    const char* errorWords;  // null: the win is recorded
    bool listed;             // the past winners are shown
    void (*check)(const DataDir& dir);
};

mode_t modeOf(const std::string& path) {
    // lstat and not stat, so that a link is described itself and not what it points to. If nothing
    // is there, the status stays zero and none of the type tests match.
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode;
}

void plantOther(const DataDir& dir) {
    dir.write("other.dat", "someone else's file\n");
    fs::permissions(dir.file("other.dat"), fs::perms(0640));
}
void otherUntouched(const DataDir& dir) {
    EXPECT_EQ(dir.read("other.dat"), "someone else's file\n");
    EXPECT_EQ(modeOf(dir.file("other.dat")) & 07777, 0640u);
}

// Used by two tests: one records a win over each planted file, the other runs checkWinnersFile on
// it and takes errorWords to decide whether that must stop. A new row has to hold in both.
const Planted kPlanted[] = {
    {"a link to a character device",
     [](const DataDir& dir) {
         fs::remove(dir.file("winners.dat"));
         fs::create_symlink("/dev/null", dir.file("winners.dat"));
     },
     "not a regular file", false,
     [](const DataDir& dir) {
         EXPECT_TRUE(fs::is_symlink(dir.file("winners.dat")));
         // A rewrite that renamed its new file over the link's target would have put a regular
         // file in place of the device.
         EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
     }},
    {"a FIFO, which must not hang the game",
     [](const DataDir& dir) {
         fs::remove(dir.file("winners.dat"));
         // Opening a FIFO for reading in the ordinary way waits for a writer, and none comes here.
         ASSERT_EQ(mkfifo(dir.file("winners.dat").c_str(), 0644), 0);
     },
     "not a regular file", false,
     [](const DataDir& dir) { EXPECT_TRUE(S_ISFIFO(modeOf(dir.file("winners.dat")))); }},
    {"a folder",
     [](const DataDir& dir) {
         fs::remove(dir.file("winners.dat"));
         fs::create_directory(dir.file("winners.dat"));
     },
     "not a regular file", false,
     [](const DataDir& dir) { EXPECT_TRUE(fs::is_directory(dir.file("winners.dat"))); }},
    {"a roll without write permission, whoever plays",
     [](const DataDir& dir) {
         dir.write("winners.dat", kBefore);
         // Root could write this file in spite of its mode, so the refusal must come from looking
         // at the bits and not from an open that fails.
         fs::permissions(dir.file("winners.dat"), fs::perms(0444));
     },
     "may not be written", true,
     [](const DataDir& dir) {
         EXPECT_EQ(dir.read("winners.dat"), kBefore);
         EXPECT_EQ(modeOf(dir.file("winners.dat")) & 07777, 0444u);
     }},
    {"a link to a roll without write permission",
     [](const DataDir& dir) {
         dir.write("shared.dat", kBefore);
         // 0464 lets the group write but not the owner. The player owns this file, and for the
         // owner only the owner's bits count, so the roll is refused.
         fs::permissions(dir.file("shared.dat"), fs::perms(0464));
         fs::remove(dir.file("winners.dat"));
         fs::create_symlink("shared.dat", dir.file("winners.dat"));
     },
     "may not be written", true,
     [](const DataDir& dir) {
         EXPECT_EQ(dir.read("shared.dat"), kBefore);
         EXPECT_EQ(modeOf(dir.file("shared.dat")) & 07777, 0464u);
     }},
    {"a planted temporary link to another file",
     [](const DataDir& dir) {
         dir.write("winners.dat", kBefore);
         plantOther(dir);
         // A rewrite that used this fixed name for its temporary would write through the link into
         // other.dat.
         fs::create_symlink("other.dat", dir.file("winners.dat.tmp"));
     },
     nullptr, true,
     [](const DataDir& dir) {
         EXPECT_EQ(dir.read("winners.dat"), kBefore + kSam);
         EXPECT_TRUE(fs::is_symlink(dir.file("winners.dat.tmp")));
         otherUntouched(dir);
     }},
    {"a planted temporary folder",
     [](const DataDir& dir) {
         dir.write("winners.dat", kBefore);
         fs::create_directory(dir.file("winners.dat.tmp"));
     },
     nullptr, true,
     [](const DataDir& dir) {
         EXPECT_EQ(dir.read("winners.dat"), kBefore + kSam);
         EXPECT_TRUE(fs::is_directory(dir.file("winners.dat.tmp")));
     }},
    {"a link to a roll elsewhere, followed and its permissions kept",
     [](const DataDir& dir) {
         fs::create_directory(dir.file("shared"));
         dir.write("shared/roll.dat", kBefore);
         // The group may write, which a new file would not allow under the common umask of 022:
         // 0664 would become 0644. The mode has to be carried over to the file that replaces this
         // one.
         fs::permissions(dir.file("shared/roll.dat"), fs::perms(0664));
         fs::remove(dir.file("winners.dat"));
         fs::create_symlink("shared/roll.dat", dir.file("winners.dat"));
     },
     nullptr, true,
     [](const DataDir& dir) {
         EXPECT_TRUE(fs::is_symlink(dir.file("winners.dat")));
         EXPECT_EQ(dir.read("shared/roll.dat"), kBefore + kSam);
         EXPECT_EQ(modeOf(dir.file("shared/roll.dat")) & 07777, 0664u);
         EXPECT_EQ(entries(dir.file("shared")), std::set<std::string>{"roll.dat"});
     }},
};

TEST(WinnersFile, OnlyARegularWritableRollIsRewritten) {
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        DataDir dir;
        p.plant(dir);
        const auto before = entries(dir.path());
        const Outcome out = recordSam();
        const std::string listed = kIndent + "Ann defeated 3 players May 01, 2003.\n" + kIndent +
                                   "Bob defeated 1 players June 02, 2003.\n";
        EXPECT_EQ(out.screen, (p.listed ? listed : "") + kIndent + kSam);
        if (p.errorWords != nullptr) {
            expectOneLineNaming(out.errors, p.errorWords);
            expectOneLineNaming(out.errors, "not recorded");
        } else {
            EXPECT_EQ(out.errors, "");
        }
        EXPECT_EQ(entries(dir.path()), before) << "a file made or removed beside the roll";
        p.check(dir);
    }
}

// A win claimed before the game was cut off: written again only where the
// roll is still the file it was claimed in, or no longer holds it.
TEST(WinnersFile, AClaimedWinIsRecordedOnlyWhereItIsMissing) {
    const std::string kTom = "Tom defeated 1 players March 08, 2004.\n";
    const struct {
        const char* what;
        bool rollReplaced;
        std::string roll;  // winners.dat when the win is recorded again
        std::string after;
        // Sam's claimed record is left out of the list when it is the last in the roll; with Tom's
        // after it, it is listed among the past winners.
        std::string listed;  // the past winners shown, before the new one
        RollUpdate update;
    } cases[] = {
        {"the claimed roll, untouched", false, kBefore, kBefore + kSam, kBefore,
         RollUpdate::Recorded},
        {"a roll that holds the same record, still the claimed one", false, kBefore + kSam,
         kBefore + kSam + kSam, kBefore + kSam, RollUpdate::Recorded},
        // The last copy is the one claimed: shown as the new one only.
        {"the roll rewritten with the win", true, kBefore + kSam, kBefore + kSam, kBefore,
         RollUpdate::AlreadyRecorded},
        {"the roll rewritten with the win and another after it", true, kBefore + kSam + kTom,
         kBefore + kSam + kTom, kBefore + kSam + kTom, RollUpdate::AlreadyRecorded},
        {"the roll rewritten by another game only", true, kBefore + kTom, kBefore + kTom + kSam,
         kBefore + kTom, RollUpdate::Recorded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", c.roll);
        struct stat claimed {};
        ASSERT_EQ(stat("winners.dat", &claimed), 0);
        RollClaim claim{true, static_cast<unsigned long long>(claimed.st_dev),
                        static_cast<unsigned long long>(claimed.st_ino)};
        // A rewrite puts a new file in place of the old one, so a different inode shows that the
        // roll was rewritten since the claim. With the same inode the claimed rewrite never took
        // place, and an equal record already in the roll is another win: that is why kSam may then
        // stand twice.
        if (c.rollReplaced) {
            claim.inode += 1;  // the file claimed is gone
        }
        std::string listed;
        const RollUpdate update = appendToRoll(
            "winners.dat", kSam, [&](const std::string& record) { listed += record + "\n"; },
            claim);
        EXPECT_EQ(update, c.update);
        EXPECT_EQ(dir.read("winners.dat"), c.after);
        EXPECT_EQ(listed, c.listed);
    }
}

// The roll is told to the claim before anything is written; a claim refused
// leaves the roll as it was.
TEST(WinnersFile, TheClaimComesBeforeTheRewrite) {
    for (const bool accepted : {true, false}) {
        DataDir dir;
        dir.write("winners.dat", kBefore);
        // Taken before the call, since after a rewrite the name leads to another file. The claim
        // has to carry the inode of the old roll, because that is what a win recorded again is
        // compared with.
        struct stat roll {};
        ASSERT_EQ(stat("winners.dat", &roll), 0);
        RollClaim told;
        std::string rollWhenTold;
        const RollUpdate update = appendToRoll(
            "winners.dat", kSam, [](const std::string&) {}, RollClaim(),
            [&](const RollClaim& claim) {
                told = claim;
                rollWhenTold = dir.read("winners.dat");
                return accepted;
            });
        EXPECT_TRUE(told.known);
        EXPECT_EQ(told.inode, static_cast<unsigned long long>(roll.st_ino));
        EXPECT_EQ(rollWhenTold, kBefore);
        EXPECT_EQ(update, accepted ? RollUpdate::Recorded : RollUpdate::NotRewritten);
        EXPECT_EQ(dir.read("winners.dat"), accepted ? kBefore + kSam : kBefore);
    }
}

// A game killed while it rewrote the roll leaves its temporary; the next
// rewrite clears it, and only what is named as one and is a regular file.
TEST(WinnersFile, StaleTemporariesAreClearedUnderTheLock) {
    DataDir dir;
    dir.write("winners.dat", kBefore);
    // A temporary is the roll's name, a dot and six characters. "tmp" has three and "Ab3xYz7"
    // seven, so those two stay; "Qq1234" and "Zz9876" have the right form but are a folder and a
    // link, so they stay as well.
    dir.write("winners.dat.Ab3xYz", "half a roll");
    dir.write("winners.dat.tmp", "not one of ours");
    dir.write("winners.dat.Ab3xYz7", "not one of ours");
    fs::create_directory(dir.file("winners.dat.Qq1234"));
    fs::create_symlink("winners.dat", dir.file("winners.dat.Zz9876"));
    const auto before = entries(dir.path());
    EXPECT_EQ(recordSam().errors, "");
    EXPECT_EQ(dir.read("winners.dat"), kBefore + kSam);
    auto expected = before;
    expected.erase("winners.dat.Ab3xYz");
    EXPECT_EQ(entries(dir.path()), expected);
}

// The mode bits that count for a roll of another owner: the group's when the
// player is in its group (the effective one or a supplementary one), the
// others' otherwise. Root is held to them too.
TEST(WinnersFile, AnotherOwnersRollIsWrittenAsItsGroupAndOtherBitsSay) {
    const gid_t kGroup = 4242;
    const struct {
        const char* what;
        gid_t group;  // the roll's group; 0 stands for the player's own
        // The class the player falls in decides alone. With 0406 and the player's own group, the
        // group's 0 refuses although others have 6; with 0446 and group 4343, the others' 6 allows
        // the write.
        mode_t mode;
        bool recorded;
    } cases[] = {
        {"the player's group may write", 0, 0460, true},
        {"the player's group may not, though others may", 0, 0406, false},
        {"a supplementary group may write", kGroup, 0460, true},
        {"a supplementary group may not", kGroup, 0440, false},
        {"not the player's group: the others' bits", 4343, 0446, true},
        {"not the player's group, others may not", 4343, 0464, false},
    };
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs to give the roll away and to join groups (root)";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", kBefore);
        // The changes of group are made in a child, as they hold for the whole process and would
        // carry over to later tests.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Root playing as user 4711 of group 4711, with 4242 besides.
            const gid_t groups[] = {kGroup};
            const gid_t group = c.group == 0 ? 4711 : c.group;
            // The roll goes to owner 4712, so the owner's bits do not apply to the player. Only
            // the groups of the process change and its effective user stays root, whom mode bits
            // do not hold back from writing, so a refusal has to come from the roll's bits being
            // looked at.
            if (chown("winners.dat", 4711 + 1, group) != 0 || chmod("winners.dat", c.mode) != 0 ||
                setgroups(1, groups) != 0 || setegid(4711) != 0) {
                _exit(3);
            }
            std::vector<std::string> shown;
            const RollUpdate update = appendToRoll("winners.dat", kSam, [](const std::string&) {});
            // The exit code carries the result to the parent: 0 for recorded, 1 for read-only, 2
            // for anything else. The 3 above means that the setup failed, so that cannot pass for
            // a refusal.
            _exit(update == RollUpdate::Recorded ? 0 : update == RollUpdate::ReadOnly ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.recorded ? 0 : 1);
        EXPECT_EQ(dir.read("winners.dat"), c.recorded ? kBefore + kSam : kBefore);
    }
}

// What cannot be opened at all stops the game, as a missing roll does, and
// nothing is created: not even the target of a dangling link.
struct Unopenable {
    const char* what;
    void (*plant)(const DataDir& dir);
};

const Unopenable kUnopenable[] = {
    {"missing", [](const DataDir& dir) { dir.remove("winners.dat"); }},
    {"a dangling link",
     [](const DataDir& dir) {
         dir.remove("winners.dat");
         // An open that creates missing files would make gone.dat here, and the comparison of the
         // folder's entries would show it.
         fs::create_symlink("gone.dat", dir.file("winners.dat"));
     }},
    {"a loop of links",
     [](const DataDir& dir) {
         dir.remove("winners.dat");
         fs::create_symlink("loop.dat", dir.file("winners.dat"));
         fs::create_symlink("winners.dat", dir.file("loop.dat"));
     }},
};

TEST(WinnersFile, ARollThatCannotBeOpenedStopsTheGameAndNothingIsMade) {
    for (const Unopenable& u : kUnopenable) {
        SCOPED_TRACE(u.what);
        DataDir dir;
        u.plant(dir);
        const auto before = entries(dir.path());
        std::string sink;
        ScreenBuffer screen(ScreenMode::Transcript, &sink);
        Console console(screen);
        std::streambuf* old = std::cout.rdbuf(&screen);
        const std::string message =
            stopMessage([&] { recordWinner(console, named("Sam"), 2, march7()); });
        std::cout.rdbuf(old);
        EXPECT_THAT(message, testing::StartsWith("check failed: !receive.fail() (in murkfcts)"));
        EXPECT_EQ(entries(dir.path()), before);
    }
}

// The check made before the first name prompt: the same stop for everything
// but a regular file that can be read.
TEST(WinnersFile, TheEarlyCheckStopsForAnythingButARegularRoll) {
    for (const Unopenable& u : kUnopenable) {
        SCOPED_TRACE(u.what);
        DataDir dir;
        u.plant(dir);
        EXPECT_THAT(
            stopMessage(checkWinnersFile),
            testing::ContainsRegex("^check failed: !receive\\.fail\\(\\) .*could not be opened"));
    }
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.what);
        DataDir dir;
        p.plant(dir);
        // The words a row expects on recording also tell what happens here: what is no regular
        // file stops the game, while a roll that may not be written passes, because it can still
        // be read and shown.
        if (p.errorWords != nullptr && std::string(p.errorWords) == "not a regular file") {
            EXPECT_THAT(stopMessage(checkWinnersFile),
                        testing::ContainsRegex(
                            "^check failed: !receive\\.fail\\(\\) .*not a regular file"));
        } else {
            checkWinnersFile();  // a roll, writable or not: the game goes on
        }
    }
}

}  // namespace
