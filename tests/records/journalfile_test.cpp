// Journal files on disk: made whole and locked before they are named, held
// for the life of a game, never anything but a regular file of this user's,
// and writes that fail.
#include "records/journalfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

JournalHeader someHeader() {
    JournalHeader header;
    header.format = kJournalFormat;
    header.seed = 7;
    header.started = 1798037909;
    header.gameVersion = "1.0.0";
    header.boardDigest = "dbe7c130d7db0a71";
    header.ruleKnown = true;
    header.seats = 1;
    return header;
}

JournalMark turnOf(int suspect) {
    JournalMark mark;
    mark.suspect = suspect;
    mark.players = {{1, "Bob"}, {5, "Ann"}};
    return mark;
}

const std::string kFirst = encodeHeader(someHeader()) + encodeLine("Ann\n") + encodeMark(turnOf(5));

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Puts the real calls back whatever a test has put in their place.
class JournalCallsRestored {
  public:
    JournalCallsRestored() : saved_(journalCalls) {}
    ~JournalCallsRestored() { journalCalls = saved_; }

  private:
    JournalCalls saved_;
};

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

TEST(JournalFile, AFreshJournalIsWholeTheOwnersOnlyAndHeldUntilClosed) {
    DataDir dir;
    const mode_t oldMask = ::umask(022);
    JournalFile game;
    ASSERT_TRUE(game.create(kFirst));
    ::umask(oldMask);
    EXPECT_TRUE(isJournalName(game.path())) << game.path();
    EXPECT_EQ(journalNames(), std::vector<std::string>{game.path()});
    struct stat info {};
    ASSERT_EQ(::stat(game.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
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
}

// What may stand where a journal should: each is left exactly as it was,
// and none is read or waited on.
TEST(JournalFile, AnythingButAJournalOfThisUsersIsLeftAlone) {
    struct Case {
        const char* what;
        void (*plant)(const DataDir& dir, const std::string& name);
        JournalFound found;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const DataDir& dir, const std::string& name) {
             ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0);
         },
         JournalFound::NotAFile},
        {"a link to /dev/zero",
         [](const DataDir& dir, const std::string& name) {
             fs::create_symlink("/dev/zero", dir.file(name));
         },
         JournalFound::NotAFile},
        {"a link to a journal",
         [](const DataDir& dir, const std::string& name) {
             dir.write("elsewhere.dat", kFirst);
             fs::create_symlink("elsewhere.dat", dir.file(name));
         },
         JournalFound::NotAFile},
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
        struct stat before {};
        ASSERT_EQ(::lstat(dir.file(name).c_str(), &before), 0);
        JournalFile file;
        JournalContents contents;
        EXPECT_EQ(file.open(name, contents), c.found);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(journalNames(), std::vector<std::string>{name});
        struct stat after {};
        ASSERT_EQ(::lstat(dir.file(name).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(fileDigest(name).empty(), c.found != JournalFound::Begun);
    }
}

TEST(JournalFile, AnotherUsersJournalIsLeftAlone) {
    DataDir dir;
    dir.write("unfinished-game-1.dat", kFirst);
    if (::chown(dir.file("unfinished-game-1.dat").c_str(), ::geteuid() + 1, ::getegid()) != 0) {
        GTEST_SKIP() << "needs to give a file away (root)";
    }
    JournalFile file;
    JournalContents contents;
    EXPECT_EQ(file.open("unfinished-game-1.dat", contents), JournalFound::NotOwned);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(dir.read("unfinished-game-1.dat"), kFirst);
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

// Watches the journal at the moment it is given its name.
struct AtNaming {
    int calls = 0;
    std::string held;     // what the file held
    bool locked = false;  // another open of it could not lock it
    std::vector<std::string> journals;
};
AtNaming atNaming;
platform::Naming watchedName(platform::FileHandle file, const std::string& path) {
    ++atNaming.calls;
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    atNaming.held = readFile(self);
    const int other = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    atNaming.locked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (other >= 0) {
        ::close(other);
    }
    atNaming.journals = journalNames();
    return platform::nameFile(file, path);
}

TEST(JournalFile, AFreshJournalIsNamedOnlyOnceWholeAndLocked) {
    DataDir dir;
    JournalCallsRestored restored;
    journalCalls.name = watchedName;
    atNaming = AtNaming();
    JournalFile game;
    ASSERT_TRUE(game.create(kFirst));
    if (atNaming.calls == 0) {
        GTEST_SKIP() << "this file system makes no unnamed files: it is named at once";
    }
    EXPECT_EQ(atNaming.calls, 1);
    EXPECT_EQ(atNaming.held, kFirst);
    EXPECT_TRUE(atNaming.locked);
    EXPECT_TRUE(atNaming.journals.empty()) << "no other start could find it before";
    EXPECT_EQ(journalNames(), std::vector<std::string>{game.path()});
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
