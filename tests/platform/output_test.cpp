// Writing whole: short writes, a stream left non-blocking, and pieces more
// than one system call takes.
#include "platform/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe(ends) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~Pipe() {
        for (int fd : {read, write}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    void closeWrite() {
        ::close(write);
        write = -1;
    }
    // Everything written, once the write end is closed.
    std::string drain() const {
        std::string all;
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(read, chunk, sizeof chunk)) > 0) {
            all.append(chunk, static_cast<size_t>(n));
        }
        return all;
    }
};

// Steps of the write call under test.
int callsMade = 0;

std::ptrdiff_t threeAtATime(int fd, const void* data, size_t size) {
    ++callsMade;
    return ::write(fd, data, size < 3 ? size : 3);
}

std::ptrdiff_t interruptedFirst(int fd, const void* data, size_t size) {
    if (callsMade++ == 0) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, size);
}

std::ptrdiff_t takesNothing(int, const void*, size_t) {
    ++callsMade;
    return 0;
}

std::ptrdiff_t fails(int, const void*, size_t) {
    ++callsMade;
    errno = EIO;
    return -1;
}

TEST(WriteAll, GoesOnAfterShortAndInterruptedStepsAndStopsAtOneThatTakesNothing) {
    struct Case {
        const char* what;
        platform::WriteCall call;
        bool whole;
        std::string arrived;
        int calls;
    };
    const std::string text = "ten bytes!";
    const std::vector<Case> cases = {
        {"short steps", threeAtATime, true, text, 4},
        {"a signal first", interruptedFirst, true, text, 2},
        {"a step that takes nothing", takesNothing, false, "", 1},
        {"a step that fails", fails, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe pipe;
        callsMade = 0;
        EXPECT_EQ(platform::writeAll(pipe.write, text.data(), text.size(), c.call), c.whole);
        pipe.closeWrite();
        EXPECT_EQ(pipe.drain(), c.arrived);
        EXPECT_EQ(callsMade, c.calls);
    }
}

TEST(WriteAllPieces, ManyPiecesSomeEmptyAndMoreThanTheStreamHoldsArriveWholeInOrder) {
    // Empty pieces first, between and last; more pieces than one call takes;
    // far more bytes than the pipe holds, so that the non-blocking stream is
    // found full again and again.
    std::vector<std::string> texts = {"", "", "first"};
    for (int i = 0; i < 40; ++i) {
        texts.push_back(i % 7 == 0 ? std::string()
                                   : std::string(1 + i * 997, static_cast<char>('a' + i % 26)));
    }
    texts.push_back(std::string(300000, 'z'));
    texts.push_back("");
    std::string expected;
    std::vector<platform::OutputPiece> pieces;
    for (const std::string& t : texts) {
        expected += t;
        pieces.push_back({t.data(), t.size()});
    }
    Pipe pipe;
    ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) | O_NONBLOCK);
    std::string arrived;
    std::thread reader([&] { arrived = pipe.drain(); });
    const bool whole =
        platform::writeAllPieces(pipe.write, pieces.data(), static_cast<int>(pieces.size()));
    pipe.closeWrite();
    reader.join();
    EXPECT_TRUE(whole);
    EXPECT_EQ(arrived.size(), expected.size());
    EXPECT_TRUE(arrived == expected);
}

TEST(WriteAllPieces, AStreamThatIsGoneFails) {
    Pipe pipe;
    ::close(pipe.read);
    pipe.read = -1;
    const std::string text = "lost";
    platform::OutputPiece piece{text.data(), text.size()};
    // The broken pipe's signal is ignored here, as the game ignores it.
    ::signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(platform::writeAllPieces(pipe.write, &piece, 1));
    ::signal(SIGPIPE, SIG_DFL);
}

TEST(WriteOnceWithoutWaiting, AFullStreamIsNotWaitedOnAndKeepsItsBlockingMode) {
    Pipe pipe;
    const int blocking = ::fcntl(pipe.write, F_GETFL);
    // Fill the pipe to the brim.
    ::fcntl(pipe.write, F_SETFL, blocking | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(pipe.write, block.data(), block.size()) > 0) {
    }
    ::fcntl(pipe.write, F_SETFL, blocking);
    // A wait here would never end: nobody reads the pipe.
    platform::writeOnceWithoutWaiting(pipe.write, "more", 4);
    EXPECT_EQ(::fcntl(pipe.write, F_GETFL), blocking);
}

}  // namespace
