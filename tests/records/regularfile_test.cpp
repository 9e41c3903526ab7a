// Reading with a bound, a step at a time: the bound is exact, and a read that
// fails is told from an end.
#include "records/regularfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/datadir.h"

namespace {

// Counts the calls of failingSecondRead. It is global because a plain function pointer carries no
// state, and each case sets it back to 0 so that "second" means the second read of that case.
int readsMade = 0;
// Hands out at most 1000 bytes on the first call, so the 200000-byte file needs another read, and
// that one fails with EIO. The 1000 bytes already taken stay in the result.
ssize_t failingSecondRead(int fd, void* buffer, size_t size) {
    if (++readsMade == 2) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, buffer, size < 1000 ? size : 1000);
}

TEST(RegularFile, ReadsUpToTheBoundAndNoFurther) {
    const std::string bytes(200000, 'x');
    const struct {
        const char* what;
        size_t limit;
        ReadCall read;
        ReadEnd end;
        size_t taken;  // 0: no more than the bound
    } cases[] = {
        {"a bound of the file's size", bytes.size(), ::read, ReadEnd::Whole, bytes.size()},
        {"one byte short of it", bytes.size() - 1, ::read, ReadEnd::TooLarge, 0},
        {"a failing read after the first", bytes.size(), failingSecondRead, ReadEnd::Failed, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("file", bytes);
        struct stat status {};
        bool notAFile = true;
        const int fd = openRegularFile("file", O_RDONLY, status, notAFile);
        ASSERT_GE(fd, 0);
        EXPECT_FALSE(notAFile);
        readsMade = 0;
        std::string read;
        EXPECT_EQ(readWholeFile(fd, c.limit, read, c.read), c.end);
        if (c.taken == 0) {
            EXPECT_LE(read.size(), c.limit);
        } else {
            EXPECT_EQ(read.size(), c.taken);
        }
        // Whatever was taken, even before a failure, must be the start of the file with nothing
        // added.
        EXPECT_EQ(read, bytes.substr(0, read.size()));
        ::close(fd);
    }
}

}  // namespace
