// Journal files where POSIX has more than every system: the owner's mode,
// links and FIFOs never followed, other users' journals, and what /proc
// shows of a journal at the moment it is named.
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

#include "records/journalfile.h"
#include "records/journalsample.h"
#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

const std::string kFirst = sampleJournalStart();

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

// A fresh journal is its owner's alone, whatever the umask lets others.
TEST(PosixJournalFile, AFreshJournalIsTheOwnersOnly) {
    DataDir dir;
    const mode_t oldMask = ::umask(022);
    JournalFile game;
    ASSERT_TRUE(game.create(kFirst));
    ::umask(oldMask);
    struct stat info {};
    ASSERT_EQ(::stat(game.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Links and FIFOs where a journal should be: each is left exactly as it
// was, and none is read or waited on.
TEST(PosixJournalFile, NoLinkOrFifoIsFollowedOrWaitedOn) {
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
        EXPECT_TRUE(fileDigest(name).empty());
    }
}

TEST(PosixJournalFile, AnotherUsersJournalIsLeftAlone) {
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

TEST(PosixJournalFile, AFreshJournalIsNamedOnlyOnceWholeAndLocked) {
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

}  // namespace
