// The system's files where POSIX has more than every system: links are never
// followed, FIFOs never waited on, and new files are their owner's alone
// whatever the umask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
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

// What may stand where a file is looked for besides a file or a folder:
// nothing is followed, and nothing is waited on.
TEST(PosixFiles, NoLinkOrFifoIsOpened) {
    struct Case {
        const char* what;
        void (*plant)(const DataDir& dir);
        platform::FileKind kind;  // of what stands there, as told
    };
    const Case cases[] = {
        {"a link to a regular file",
         [](const DataDir& dir) {
             dir.write("target", "bytes");
             fs::create_symlink("target", dir.file("here"));
         },
         platform::FileKind::Link},
        {"a link to a device",
         [](const DataDir& dir) { fs::create_symlink("/dev/null", dir.file("here")); },
         platform::FileKind::Link},
        {"a dangling link",
         [](const DataDir& dir) { fs::create_symlink("gone", dir.file("here")); },
         platform::FileKind::Link},
        {"a FIFO nobody writes to",
         [](const DataDir& dir) { ASSERT_EQ(::mkfifo(dir.file("here").c_str(), 0600), 0); },
         platform::FileKind::Other},
    };
    for (const Case& c : cases) {
        for (const platform::Access access :
             {platform::Access::Read, platform::Access::ReadWrite}) {
            SCOPED_TRACE(std::string(c.what) +
                         (access == platform::Access::Read ? ", read" : ", read and written"));
            DataDir dir;
            c.plant(dir);
            const platform::FoundFile opened = platform::openRegularFile("here", access);
            EXPECT_EQ(opened.found, platform::Found::NotAFile);
            EXPECT_FALSE(opened.file.isOpen());
            EXPECT_EQ(opened.status.kind, c.kind);
        }
    }
}

// The folder's own lock, as another process's flock sees it.
TEST(PosixFiles, AFolderLockIsTakenOnTheFolderItself) {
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
}

// Either way a new file is made, it is the owner's to read and write alone,
// whatever the umask, and a link at its name is not followed.
TEST(PosixFiles, ANewFileIsTheOwnersAloneAndNeverMadeThroughALink) {
    for (const bool linkThere : {false, true}) {
        for (const bool unnamed : {false, true}) {
            SCOPED_TRACE(std::string(linkThere ? "a dangling link there" : "nothing there") +
                         (unnamed ? ", made unnamed" : ", made named"));
            DataDir dir;
            if (linkThere) {
                fs::create_symlink("target", dir.file("name"));
            }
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
                naming = platform::nameFile(file.handle(), "name");
            } else {
                naming = platform::createNamed("name", file);
                ::umask(oldMask);
            }
            EXPECT_EQ(naming, linkThere ? platform::Naming::NameTaken : platform::Naming::Named);
            EXPECT_FALSE(fs::exists(dir.file("target"))) << "made through a link";
            if (linkThere) {
                EXPECT_EQ(sortedListing(), before);
                EXPECT_TRUE(fs::is_symlink(dir.file("name")));
            } else {
                EXPECT_EQ(modeOf(dir.file("name")) & 07777, 0600u);
            }
        }
    }
}

// A file made beside another is its owner's until it is given the old one's
// permissions.
TEST(PosixFiles, AFileMadeBesideAnotherIsGivenItsPermissions) {
    DataDir dir;
    dir.write("roll", "old\n");
    fs::permissions(dir.file("roll"), fs::perms(0664));
    const platform::FoundFile old = platform::openRegularFile("roll", platform::Access::Read);
    ASSERT_EQ(old.found, platform::Found::Opened);
    std::string name;
    const platform::File fresh = platform::createBeside("roll", name);
    ASSERT_TRUE(fresh.isOpen());
    EXPECT_EQ(modeOf(name) & 07777, 0600u) << "the owner's until it has the old one's";
    ASSERT_TRUE(platform::copyPermissions(old.file, fresh));
    EXPECT_EQ(modeOf(name) & 07777, 0664u);
}

TEST(PosixFiles, LinksAreListedAndFollowedWhenAPathIsResolved) {
    DataDir dir;
    fs::create_directory(dir.file("sub"));
    dir.write("sub/one", "");
    fs::create_symlink("one", dir.file("sub/three"));
    fs::create_symlink("gone", dir.file("sub/dangling"));
    std::vector<std::string> names = platform::listFolder("sub");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "one", "three"}));
    const std::string real = fs::canonical(dir.path()).string();
    EXPECT_EQ(platform::resolvePath("sub/three"), real + "/sub/one");
    EXPECT_EQ(platform::resolvePath("sub/dangling"), "");
}

}  // namespace
