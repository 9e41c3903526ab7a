// The system's files as the records use them, on every system: only a
// regular file is opened, reads and writes go on after short steps and stop
// at a bound or a failure, locks keep out every other open, and new files
// have a name only once given one and only where nothing stands. What only
// POSIX has (links, FIFOs, modes and the umask) is in files_posix_test.cpp;
// who may write a file is the roll's tests' to show.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/datadir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> sortedListing() {
    std::vector<std::string> names = platform::listFolder(".");
    std::sort(names.begin(), names.end());
    return names;
}

// What stands in the folder, as the standard library lists it: every entry,
// hidden ones too.
std::vector<std::string> everyEntry(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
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
                EXPECT_EQ(opened.status.links, 1u);
                EXPECT_TRUE(opened.status.ownedByUser);
                EXPECT_TRUE(opened.status.userMayWrite);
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

TEST(Files, AFolderLockKeepsOutAnotherUntilItsFileCloses) {
    DataDir dir;
    std::atomic<bool> taken{false};
    std::thread other;
    {
        const platform::File lock = platform::lockFolder(dir.path());
        ASSERT_TRUE(lock.isOpen());
        other = std::thread([&] {
            const platform::File second = platform::lockFolder(dir.path());
            taken = second.isOpen();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(taken) << "taken while the first was held";
    }
    other.join();
    EXPECT_TRUE(taken) << "waited for, and taken once let go";
    EXPECT_FALSE(platform::lockFolder(dir.file("no such folder")).isOpen());
}

// The two ways a new file is made: unnamed and named once whole, or named at
// once. Whatever stands at the name already is left as it is.
TEST(Files, ANewFileTakesANameOnlyWhereNothingStands) {
    const struct {
        const char* what;
        bool fileThere;
        platform::Naming naming;
    } cases[] = {
        {"nothing there", false, platform::Naming::Named},
        {"a file there", true, platform::Naming::NameTaken},
    };
    for (const auto& c : cases) {
        for (const bool unnamed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", made unnamed" : ", made named"));
            DataDir dir;
            if (c.fileThere) {
                dir.write("name", "older");
            }
            const auto before = sortedListing();
            platform::File file;
            platform::Naming naming = platform::Naming::Failed;
            if (unnamed) {
                file = platform::createUnnamed(".");
                if (!file.isOpen()) {
                    GTEST_SKIP() << "this file system makes no unnamed files";
                }
                ASSERT_TRUE(platform::writeAll(file.handle(), "whole", 5));
                EXPECT_EQ(sortedListing(), before) << "no name before it is given one";
                naming = platform::nameFile(file.handle(), "name");
            } else {
                naming = platform::createNamed("name", file);
                if (naming == platform::Naming::Named) {
                    ASSERT_TRUE(platform::writeAll(file.handle(), "whole", 5));
                }
            }
            EXPECT_EQ(naming, c.naming);
            // An open file is the one at the name only once it is named.
            platform::FileStatus opened;
            platform::FileStatus named;
            if (file.isOpen()) {
                ASSERT_TRUE(platform::statusOf(file, opened));
                ASSERT_TRUE(platform::statusAt("name", named));
                EXPECT_EQ(opened.device == named.device && opened.inode == named.inode,
                          c.naming == platform::Naming::Named);
            }
            // Named, another program reads it while it is open.
            EXPECT_EQ(dir.read("name"), c.naming == platform::Naming::Named ? "whole" : "older");
            if (c.naming != platform::Naming::Named) {
                EXPECT_EQ(sortedListing(), before);
            }
            ASSERT_TRUE(file.close());
            // Named, it outlives its handle; never named, it leaves nothing.
            EXPECT_EQ(dir.read("name"), c.naming == platform::Naming::Named ? "whole" : "older");
            std::vector<std::string> after = before;
            if (!c.fileThere) {
                after.push_back("name");
                std::sort(after.begin(), after.end());
            }
            EXPECT_EQ(everyEntry("."), after);
        }
    }
}

// A game that ends before its file is named, however it ends, leaves nothing
// in the folder, hidden or not.
TEST(Files, AnUnnamedFileNeverNamedLeavesNothing) {
    DataDir dir;
    const auto before = everyEntry(".");
    platform::File file = platform::createUnnamed(".");
    if (!file.isOpen()) {
        GTEST_SKIP() << "this file system makes no unnamed files";
    }
    ASSERT_TRUE(platform::writeAll(file.handle(), "whole", 5));
    ASSERT_TRUE(platform::syncData(file.handle()));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(everyEntry("."), before);
}

// A file made beside another takes its place whole: its name is one the
// stale ones are told by, and the place is never empty.
TEST(Files, AFileMadeBesideAnotherTakesItsPlace) {
    DataDir dir;
    dir.write("roll", "old\n");
    platform::FoundFile old = platform::openRegularFile("roll", platform::Access::Read);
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

    ASSERT_TRUE(platform::copyPermissions(old.file, fresh));
    ASSERT_TRUE(platform::writeAll(fresh.handle(), "new\n", 4));
    // Wine, and Windows before POSIX renames, replace no file that is open.
    old.file.close();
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
    std::vector<std::string> names = platform::listFolder("sub");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(platform::listFolder("no such folder").empty());

    // With forward slashes on every system, so that a path's folder is found
    // the same way.
    const std::string real = fs::canonical(dir.path()).generic_string();
    EXPECT_EQ(platform::resolvePath("sub/../sub/two"), real + "/sub/two");
    EXPECT_EQ(platform::resolvePath("sub/one"), real + "/sub/one");
    EXPECT_EQ(platform::resolvePath("sub/gone"), "");
}

}  // namespace
