// The system's files as the records use them: only a regular file is opened,
// reads and writes go on after short steps and stop at a bound or a failure,
// locks keep out every other open, and new files have a name only once given
// one and only where nothing stands. Who may write a file is the roll's
// tests' to show.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

std::vector<std::string> sortedListing() {
    std::vector<std::string> names = platform::listFolder(".");
    std::sort(names.begin(), names.end());
    return names;
}

int readsMade = 0;
std::ptrdiff_t failingSecondRead(platform::FileHandle file, void* buffer, size_t size) {
    if (++readsMade == 2) {
        errno = EIO;
        return -1;
    }
    return platform::readSome(file, buffer, size < 1000 ? size : 1000);
}

TEST(Files, ReadsUpToTheBoundAndNoFurther) {
    const std::string bytes(200000, 'x');
    const struct {
        const char* what;
        size_t limit;
        platform::ReadCall read;
        platform::ReadEnd end;
        size_t taken;  // 0: no more than the bound
    } cases[] = {
        {"a bound of the file's size", bytes.size(), platform::readSome, platform::ReadEnd::Whole,
         bytes.size()},
        {"one byte short of it", bytes.size() - 1, platform::readSome, platform::ReadEnd::TooLarge,
         0},
        {"a failing read after the first", bytes.size(), failingSecondRead,
         platform::ReadEnd::Failed, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("file", bytes);
        const platform::FoundFile opened =
            platform::openRegularFile("file", platform::Access::Read);
        ASSERT_EQ(opened.found, platform::Found::Opened);
        readsMade = 0;
        std::string read;
        EXPECT_EQ(platform::readWholeFile(opened.file, c.limit, read, c.read), c.end);
        if (c.taken == 0) {
            EXPECT_LE(read.size(), c.limit);
        } else {
            EXPECT_EQ(read.size(), c.taken);
        }
        EXPECT_EQ(read, bytes.substr(0, read.size()));
    }
}

// Scripted writes: each entry is the most a write may take, or -errno.
std::vector<long> writeScript;
size_t writesDone = 0;
std::ptrdiff_t scriptedWrite(platform::FileHandle file, const void* data, size_t size) {
    if (writesDone < writeScript.size()) {
        const long step = writeScript[writesDone++];
        if (step < 0) {
            errno = static_cast<int>(-step);
            return -1;
        }
        size = std::min(size, static_cast<size_t>(step));
    }
    return platform::writeSome(file, data, size);
}

TEST(Files, AWholeWriteGoesOnAfterShortStepsAndStopsAtAFailure) {
    const std::string record = "a record of some length\n";
    const struct {
        const char* what;
        std::vector<long> writes;
        bool whole;
        const char* left;  // what the file holds after
    } cases[] = {
        {"one byte at a time", std::vector<long>(record.size(), 1), true, ""},
        {"interrupted, then made again", {-EINTR, 5, -EINTR}, true, ""},
        {"a full disk after a short write", {5, -ENOSPC}, false, "a rec"},
        {"a write that takes nothing", {5, 0}, false, "a rec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("file", "");
        const platform::FoundFile opened =
            platform::openRegularFile("file", platform::Access::ReadWrite);
        ASSERT_EQ(opened.found, platform::Found::Opened);
        writeScript = c.writes;
        writesDone = 0;
        EXPECT_EQ(
            platform::writeAll(opened.file.handle(), record.data(), record.size(), scriptedWrite),
            c.whole);
        EXPECT_EQ(dir.read("file"), c.whole ? record : std::string(c.left));
    }
}

// What may stand where a file is looked for: nothing but a regular file is
// opened, nothing is followed, and nothing is waited on.
TEST(Files, OnlyARegularFileIsOpened) {
    struct Case {
        const char* what;
        void (*plant)(const DataDir& dir);
        platform::Found found;
        platform::FileKind kind;  // of what stands there, as told
    };
    const Case cases[] = {
        {"a regular file", [](const DataDir& dir) { dir.write("here", "bytes"); },
         platform::Found::Opened, platform::FileKind::Regular},
        {"a link to a regular file",
         [](const DataDir& dir) {
             dir.write("target", "bytes");
             fs::create_symlink("target", dir.file("here"));
         },
         platform::Found::NotAFile, platform::FileKind::Link},
        {"a link to a device",
         [](const DataDir& dir) { fs::create_symlink("/dev/null", dir.file("here")); },
         platform::Found::NotAFile, platform::FileKind::Link},
        {"a dangling link",
         [](const DataDir& dir) { fs::create_symlink("gone", dir.file("here")); },
         platform::Found::NotAFile, platform::FileKind::Link},
        {"a FIFO nobody writes to",
         [](const DataDir& dir) { ASSERT_EQ(::mkfifo(dir.file("here").c_str(), 0600), 0); },
         platform::Found::NotAFile, platform::FileKind::Other},
        {"a folder", [](const DataDir& dir) { fs::create_directory(dir.file("here")); },
         platform::Found::NotAFile, platform::FileKind::Folder},
        {"nothing", [](const DataDir&) {}, platform::Found::Missing, platform::FileKind::Other},
    };
    for (const Case& c : cases) {
        for (const platform::Access access :
             {platform::Access::Read, platform::Access::ReadWrite}) {
            SCOPED_TRACE(std::string(c.what) +
                         (access == platform::Access::Read ? ", read" : ", read and written"));
            DataDir dir;
            c.plant(dir);
            const platform::FoundFile opened = platform::openRegularFile("here", access);
            EXPECT_EQ(opened.found, c.found);
            EXPECT_EQ(opened.file.isOpen(), c.found == platform::Found::Opened);
            EXPECT_EQ(opened.status.kind, c.kind);
            if (c.found == platform::Found::Opened) {
                EXPECT_EQ(opened.status.size, 5u);
                EXPECT_TRUE(opened.status.ownedByUser);
            }
        }
    }
}

TEST(Files, ALockKeepsOutEveryOtherOpenOfTheFile) {
    DataDir dir;
    dir.write("file", "bytes");
    platform::FoundFile first = platform::openRegularFile("file", platform::Access::ReadWrite);
    const platform::FoundFile second = platform::openRegularFile("file", platform::Access::Read);
    ASSERT_EQ(first.found, platform::Found::Opened);
    ASSERT_EQ(second.found, platform::Found::Opened);
    ASSERT_TRUE(platform::lockExclusive(first.file));
    EXPECT_EQ(platform::tryLockExclusive(second.file), platform::Lock::HeldElsewhere)
        << "held by another open in the same process";
    ASSERT_TRUE(first.file.close());
    EXPECT_EQ(platform::tryLockExclusive(second.file), platform::Lock::Taken);
}

TEST(Files, AFolderLockIsHeldWhileItsFileLives) {
    DataDir dir;
    const auto probe = [&dir] {
        const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    };
    {
        platform::File lock = platform::lockFolder(dir.path());
        ASSERT_TRUE(lock.isOpen());
        EXPECT_FALSE(probe());
    }
    EXPECT_TRUE(probe());
    EXPECT_FALSE(platform::lockFolder(dir.file("no such folder")).isOpen());
}

// The two ways a new file is made: unnamed and named once whole, or named
// at once. Either way it is the owner's to read and write alone, whatever the
// umask, and whatever stands at the name already is left as it is, a link
// not followed.
TEST(Files, ANewFileTakesANameOnlyWhereNothingStands) {
    struct Case {
        const char* what;
        void (*plant)(const DataDir& dir);
        platform::Naming naming;
    };
    const Case cases[] = {
        {"nothing there", [](const DataDir&) {}, platform::Naming::Named},
        {"a file there", [](const DataDir& dir) { dir.write("name", "older"); },
         platform::Naming::NameTaken},
        {"a dangling link there",
         [](const DataDir& dir) { fs::create_symlink("target", dir.file("name")); },
         platform::Naming::NameTaken},
    };
    for (const Case& c : cases) {
        for (const bool unnamed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", made unnamed" : ", made named"));
            DataDir dir;
            c.plant(dir);
            const auto before = sortedListing();
            // A umask that takes the owner's writing away: the mode stands.
            const mode_t oldMask = ::umask(0277);
            platform::File file;
            platform::Naming naming = platform::Naming::Failed;
            if (unnamed) {
                file = platform::createUnnamed(".");
                ::umask(oldMask);
                if (!file.isOpen()) {
                    GTEST_SKIP() << "this file system makes no unnamed files";
                }
                ASSERT_TRUE(platform::writeAll(file.handle(), "whole", 5));
                EXPECT_EQ(sortedListing(), before) << "no name before it is given one";
                naming = platform::nameFile(file.handle(), "name");
            } else {
                naming = platform::createNamed("name", file);
                ::umask(oldMask);
                if (naming == platform::Naming::Named) {
                    ASSERT_TRUE(platform::writeAll(file.handle(), "whole", 5));
                }
            }
            EXPECT_EQ(naming, c.naming);
            EXPECT_FALSE(fs::exists(dir.file("target"))) << "made through a link";
            if (c.naming == platform::Naming::Named) {
                EXPECT_EQ(dir.read("name"), "whole");
                EXPECT_EQ(modeOf(dir.file("name")) & 07777, 0600u);
            } else {
                EXPECT_EQ(sortedListing(), before);
                if (fs::is_regular_file(fs::symlink_status(dir.file("name")))) {
                    EXPECT_EQ(dir.read("name"), "older");
                }
            }
        }
    }
}

// A file made beside another takes its place whole: its name is one the
// stale ones are told by, it has the old file's permissions, and the place
// is never empty.
TEST(Files, AFileMadeBesideAnotherTakesItsPlace) {
    DataDir dir;
    dir.write("roll", "old\n");
    fs::permissions(dir.file("roll"), fs::perms(0664));
    const platform::FoundFile old = platform::openRegularFile("roll", platform::Access::Read);
    ASSERT_EQ(old.found, platform::Found::Opened);

    std::string name;
    const platform::File fresh = platform::createBeside("roll", name);
    ASSERT_TRUE(fresh.isOpen());
    ASSERT_EQ(name.size(), std::string("roll.").size() + 6) << name;
    EXPECT_EQ(name.compare(0, 5, "roll."), 0) << name;
    EXPECT_TRUE(std::all_of(name.begin() + 5, name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    })) << name;
    std::string other;
    EXPECT_TRUE(platform::createBeside("roll", other).isOpen());
    EXPECT_NE(other, name);
    EXPECT_EQ(modeOf(name) & 07777, 0600u) << "the owner's until it has the old one's";

    ASSERT_TRUE(platform::copyPermissions(old.file, fresh));
    EXPECT_EQ(modeOf(name) & 07777, 0664u);
    ASSERT_TRUE(platform::writeAll(fresh.handle(), "new\n", 4));
    platform::FileStatus freshStatus;
    ASSERT_TRUE(platform::statusOf(fresh, freshStatus));
    ASSERT_TRUE(platform::replaceFile(name, "roll"));
    EXPECT_EQ(dir.read("roll"), "new\n");
    EXPECT_FALSE(fs::exists(dir.file(name)));
    platform::FileStatus roll;
    ASSERT_TRUE(platform::statusAt("roll", roll));
    EXPECT_EQ(roll.inode, freshStatus.inode);
    EXPECT_EQ(roll.device, freshStatus.device);
    EXPECT_TRUE(platform::syncFolder("."));
    EXPECT_FALSE(platform::syncFolder("no such folder"));
}

TEST(Files, FoldersAreListedWithoutTheirOwnEntriesAndPathsResolved) {
    DataDir dir;
    fs::create_directory(dir.file("sub"));
    dir.write("sub/one", "");
    fs::create_directory(dir.file("sub/two"));
    fs::create_symlink("one", dir.file("sub/three"));
    std::vector<std::string> names = platform::listFolder("sub");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_TRUE(platform::listFolder("no such folder").empty());

    const std::string real = fs::canonical(dir.path()).string();
    EXPECT_EQ(platform::resolvePath("sub/three"), real + "/sub/one");
    EXPECT_EQ(platform::resolvePath("sub/../sub/two"), real + "/sub/two");
    fs::create_symlink("gone", dir.file("sub/dangling"));
    EXPECT_EQ(platform::resolvePath("sub/dangling"), "");
}

}  // namespace
