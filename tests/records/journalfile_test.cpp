// Journal files on disk, on every system: made whole and locked before they
// are named, held for the life of a game, never anything but a regular file,
// and writes that fail. What only POSIX has (modes, links, FIFOs, other
// users, /proc) is in journalfile_posix_test.cpp.
#include "records/journalfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "records/journalsample.h"
#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

const std::string kFirst = sampleJournalStart();

// Puts the real calls back whatever a test has put in their place.
class JournalCallsRestored {
  public:
    // The calls are saved when this is made, so it has to be declared before a test replaces any.
    // The destructor also runs when an ASSERT leaves the test early or a loop continues, so a
    // scripted failure cannot reach the next test.
    JournalCallsRestored() : saved_(journalCalls) {}
    ~JournalCallsRestored() { journalCalls = saved_; }

  private:
    JournalCalls saved_;
};

// After the stem a name may carry one number, or two joined by a hyphen. A hyphen with no number
// behind it, a letter among the digits or a further ending rules it out.
TEST(JournalFile, NamesTellJournalsFromOtherFiles) {
    const struct {
        const char* name;
        bool journal;
    } cases[] = {
        {"unfinished-game.dat", true},           {"unfinished-game-4711.dat", true},
        {"unfinished-game-4711-3.dat", true},    {"unfinished-game-.dat", false},
        {"unfinished-game--1.dat", false},       {"unfinished-game-47x.dat", false},
        {"unfinished-game-4711.dat.swp", false}, {"winners.dat", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isJournalName(c.name), c.journal) << c.name;
    }
}

TEST(JournalFile, AFreshJournalIsWholeAndHeldUntilClosed) {
    DataDir dir;
    JournalFile game;
    ASSERT_TRUE(game.create(kFirst));
    EXPECT_TRUE(isJournalName(game.path())) << game.path();
    EXPECT_EQ(journalNames(), std::vector<std::string>{game.path()});
    EXPECT_EQ(dir.read(game.path()), kFirst);
    ASSERT_TRUE(game.append(encodeLine("R\n")));

    // Another start finds it held, and a second game gets a name of its own.
    JournalFile other;
    JournalContents contents;
    EXPECT_EQ(other.open(game.path(), contents), JournalFound::Busy);
    EXPECT_FALSE(other.isOpen());
    JournalFile second;
    ASSERT_TRUE(second.create(kFirst));
    EXPECT_NE(second.path(), game.path());
    EXPECT_EQ(journalNames().size(), 2u);

    // Let go, it is read and can be taken up: cut back to its mark.
    const std::string path = game.path();
    game.close();
    ASSERT_EQ(other.open(path, contents), JournalFound::Opened);
    EXPECT_EQ(contents.marks, 1);
    EXPECT_EQ(contents.lastMarkEnd, kFirst.size());
    ASSERT_TRUE(other.cutBack(contents.lastMarkEnd));
    ASSERT_TRUE(other.append(encodeLine("E\n")));
    EXPECT_EQ(dir.read(path), kFirst + encodeLine("E\n"));
    EXPECT_TRUE(other.remove());
    EXPECT_FALSE(fs::exists(dir.file(path)));
    EXPECT_TRUE(fs::exists(dir.file(second.path())));
    // The game that made a journal removes it too.
    const std::string secondPath = second.path();
    EXPECT_TRUE(second.remove());
    EXPECT_FALSE(fs::exists(dir.file(secondPath)));
}

// What may stand where a journal should: each is left exactly as it was,
// and none is read. Links and FIFOs are in journalfile_posix_test.cpp.
TEST(JournalFile, AnythingButAJournalIsLeftAlone) {
    struct Case {
        const char* what;
        void (*plant)(const DataDir& dir, const std::string& name);
        JournalFound found;
    };
    const Case cases[] = {
        {"a folder",
         [](const DataDir& dir, const std::string& name) { fs::create_directory(dir.file(name)); },
         JournalFound::NotAFile},
        {"a 4 GiB sparse file",
         [](const DataDir& dir, const std::string& name) {
             dir.write(name, kFirst);
             fs::resize_file(dir.file(name), std::uintmax_t{4} << 30);
         },
         JournalFound::TooLarge},
        {"one byte past the bound",
         [](const DataDir& dir, const std::string& name) {
             dir.write(name, kFirst);
             fs::resize_file(dir.file(name), kMaxJournalSize + 1);
         },
         JournalFound::TooLarge},
        {"an empty file, a journal being begun",
         [](const DataDir& dir, const std::string& name) { dir.write(name, ""); },
         JournalFound::Begun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        const std::string name = "unfinished-game.dat";
        c.plant(dir, name);
        platform::FileStatus before;
        ASSERT_TRUE(platform::statusAt(name, before));
        const auto written = fs::last_write_time(dir.file(name));
        JournalFile file;
        JournalContents contents;
        EXPECT_EQ(file.open(name, contents), c.found);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(journalNames(), std::vector<std::string>{name});
        platform::FileStatus after;
        ASSERT_TRUE(platform::statusAt(name, after));
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(fs::last_write_time(dir.file(name)), written);
        EXPECT_EQ(fileDigest(name).empty(), c.found != JournalFound::Begun);
    }
}

// Scripted failures: the call numbered `failAt` (from 1) of the write or
// flush fails, and so does every later one.
int callsMade = 0;
int failAt = 0;
bool failsNow(int error) {
    if (++callsMade >= failAt) {
        errno = error;
        return true;
    }
    return false;
}
std::ptrdiff_t failingWrite(platform::FileHandle file, const void* buffer, size_t size) {
    return failsNow(ENOSPC) ? -1 : platform::writeSome(file, buffer, size);
}
bool failingSync(platform::FileHandle file) {
    return !failsNow(EIO) && platform::syncData(file);
}
bool failingTruncate(platform::FileHandle, std::uint64_t) {
    errno = EROFS;
    return false;
}
platform::Naming failingLink(platform::FileHandle, const std::string&) {
    errno = EACCES;
    return platform::Naming::Failed;
}
platform::Naming linkWithoutProc(platform::FileHandle, const std::string&) {
    return platform::Naming::Unsupported;
}

TEST(JournalFile, WritesThatFailStopTheJournalAndLeaveWholeRecords) {
    struct Case {
        const char* what;
        JournalCalls calls;
        int failAt;
        bool created;
        int appended;  // records appended before the failure
    };
    const Case cases[] = {
        {"a full disk at once",
         {failingWrite, platform::syncData, platform::truncateTo, platform::nameFile},
         1,
         false,
         0},
        {"a full disk at the second record",
         {failingWrite, platform::syncData, platform::truncateTo, platform::nameFile},
         2,
         true,
         0},
        {"a flush that fails at the third record",
         {platform::writeSome, failingSync, platform::truncateTo, platform::nameFile},
         3,
         true,
         1},
        {"a folder where no name can be made",
         {platform::writeSome, platform::syncData, platform::truncateTo, failingLink},
         1,
         false,
         0},
        // Made under its name at once instead, and failing later.
        {"no /proc to name an unnamed file through, then a full disk",
         {failingWrite, platform::syncData, platform::truncateTo, linkWithoutProc},
         4,
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        JournalCallsRestored restored;
        journalCalls = c.calls;
        callsMade = 0;
        failAt = c.failAt;
        JournalFile file;
        EXPECT_EQ(file.create(kFirst), c.created);
        int appended = 0;
        for (int i = 0; i < 3 && file.append(encodeLine("R\n")); ++i) {
            ++appended;
        }
        EXPECT_EQ(appended, c.appended);
        const int callsAtFailure = callsMade;
        EXPECT_FALSE(file.append(encodeLine("E\n")));
        EXPECT_EQ(callsMade, callsAtFailure) << "nothing more is tried";
        const std::vector<std::string> names = journalNames();
        if (!c.created) {
            EXPECT_TRUE(names.empty()) << "a journal that could not be made has no name";
            continue;
        }
        ASSERT_EQ(names.size(), 1u);
        const JournalContents read = parseJournal(dir.read(names[0]));
        EXPECT_EQ(read.marks, 1);
        EXPECT_EQ(read.lines.size(), 1u);
    }
}

TEST(JournalFile, AJournalThatCannotBeCutBackTakesNoMore) {
    DataDir dir;
    dir.write("unfinished-game-1.dat", kFirst + encodeLine("after the mark\n"));
    JournalCallsRestored restored;
    journalCalls.truncate = failingTruncate;
    JournalFile file;
    JournalContents contents;
    ASSERT_EQ(file.open("unfinished-game-1.dat", contents), JournalFound::Opened);
    EXPECT_FALSE(file.cutBack(contents.lastMarkEnd));
    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.append(encodeLine("E\n")));
    EXPECT_EQ(dir.read("unfinished-game-1.dat"), kFirst + encodeLine("after the mark\n"));
}

}  // namespace
