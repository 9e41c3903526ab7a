// The keyboard and screen on real descriptors: lines typed ahead on a
// pseudo-terminal, and descriptors left non-blocking.
#include "console/keyboardbuffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "support/threadstate.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}

// One game read, by name: 'k' the formatted character read, 'r' the raw one.
char gameRead(Table& table, char kind) {
    return kind == 'k' ? readKey(table, {Question::Menu, kNobody}) : readRawChar();
}

// A pseudo-terminal whose slave end is the game's keyboard, read through
// another stream buffer as a journal of the input would read it.
class TypedAhead : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios raw;
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }
    int master_ = -1;
    int slave_ = -1;
};

// Hands on one byte at a time from the keyboard, as a journaling buffer
// between std::cin and the keyboard does.
class PassThrough : public std::streambuf {
  public:
    explicit PassThrough(std::streambuf* from) : from_(from) {}

  protected:
    int_type underflow() override {
        const int_type c = from_->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return c;
        }
        byte_ = traits_type::to_char_type(c);
        setg(&byte_, &byte_, &byte_ + 1);
        return c;
    }

  private:
    std::streambuf* from_;
    char byte_ = 0;
};

TEST_F(TypedAhead, WholeLinesTypedBeforeTheScreenAreDroppedAndTheRestIsRead) {
    struct Case {
        const char* what;
        bool terminal;
        std::string typedAhead;  // typed before the game reads
        std::string before;      // reads before the screen
        std::string typedAfter;  // typed once the screen is shown
        std::string after;       // reads at the screen
        std::string expected;    // what those reads get
    };
    const Case cases[] = {
        {"a RETURN typed twice at the cards screen", true, "\n\n", "", "x\n", "r", "x"},
        {"the line end a formatted read leaves is still read", true, "5\n\n\n", "k", "z\n", "rr",
         "\nz"},
        {"the rest of a yes is read, the lines after it dropped", true, "yes\nno\n\n", "k", "q\n",
         "rrrr", "es\nq"},
        {"a line being typed is kept", true, "1\nab\ncd", "k", "e\n", "rrr", "\ncd"},
        {"lines typed after the screen are read", true, "1\n", "k", "x\ny\n", "rrrr", "\nx\ny"},
        {"a pipe never drops", false, "5\n\n\n", "k", "z\n", "rrrr", "\n\n\nz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::tcflush(slave_, TCIFLUSH);
        int fds[2] = {slave_, master_};
        int pipeEnds[2] = {-1, -1};
        if (!c.terminal) {
            ASSERT_EQ(::pipe(pipeEnds), 0);
            fds[0] = pipeEnds[0];
            fds[1] = pipeEnds[1];
        }
        std::string sink;
        ScreenBuffer screen(c.terminal ? ScreenMode::Model : ScreenMode::Stream, &sink);
        if (c.terminal) {
            screen.resize(40, 10);
            screen.assumeCleared(7);
        }
        KeyboardBuffer keyboard(fds[0], &screen, c.terminal);
        PassThrough journal(&keyboard);
        std::streambuf* oldIn = std::cin.rdbuf(&journal);
        Console console(screen, &keyboard);
        Table table(console);
        writeAll(fds[1], c.typedAhead);
        const int typedAhead = static_cast<int>(c.typedAhead.size());
        ASSERT_TRUE(waitUntil([&] { return bytesWaiting(fds[0]) == typedAhead; }));
        for (char kind : c.before) {
            gameRead(table, kind);
        }
        dropTypedAheadLines(table);
        // Typed once the game waits for keys at the screen.
        const pid_t game = threadId();
        std::thread typist([&] {
            EXPECT_TRUE(waitUntil([&] { return blockedInPoll(game); }));
            writeAll(fds[1], c.typedAfter);
        });
        std::string got;
        for (char kind : c.after) {
            got += gameRead(table, kind);
        }
        typist.join();
        std::cin.rdbuf(oldIn);
        std::cin.clear();
        EXPECT_EQ(got, c.expected);
        if (!c.terminal) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
        }
    }
}

// A keyboard owes no drop it was not asked for.
TEST_F(TypedAhead, WithoutTheDropLinesTypedAheadAreAllRead) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(40, 10);
    screen.assumeCleared(7);
    KeyboardBuffer keyboard(slave_, &screen, true);
    std::streambuf* oldIn = std::cin.rdbuf(&keyboard);
    writeAll(master_, "a\nb\n\x04");
    std::string got;
    got += readRawChar();
    got += readRawChar();
    got += readRawChar();
    got += readRawChar();
    EXPECT_THROW(readRawChar(), InputEnded);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    EXPECT_EQ(got, "a\nb\n");
}

// Every line the game takes is bounded, from a pipe as from the line editor:
// what comes past the bound on a line is dropped up to its line end, also
// where the line spans several reads of the pipe.
TEST(Bounds, ALineFromAPipeIsBoundedAndTheNextLineIsWhole) {
    const size_t most = kMaxLineLength - 1;
    struct Case {
        const char* what;
        std::string keys;
        std::string firstLine;
    };
    const Case cases[] = {
        {"a line at the bound", std::string(most, 'a') + "\nnext\n", std::string(most, 'a')},
        {"one past it", std::string(most, 'a') + "b\nnext\n", std::string(most, 'a')},
        {"past several reads", std::string(3 * kMaxLineLength, 'a') + "\nnext\n",
         std::string(most, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread typist([&] {
            writeAll(ends[1], c.keys);
            ::close(ends[1]);
        });
        KeyboardBuffer keyboard(ends[0], nullptr);
        std::istream in(&keyboard);
        std::string line;
        EXPECT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, c.firstLine);
        EXPECT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, "next");
        EXPECT_FALSE(std::getline(in, line));
        typist.join();
        ::close(ends[0]);
    }
}

// From a terminal, the newest lines typed ahead are kept, up to a bound; what
// is left of the line being read is still read.
TEST_F(TypedAhead, TheNewestLinesTypedAheadAreKept) {
    const size_t kept = KeyboardBuffer::kMaxLinesKept;
    KeyboardBuffer keyboard(slave_, nullptr, true);
    std::istream in(&keyboard);
    writeAll(master_, "first\n");
    std::string line;
    ASSERT_TRUE(in >> line);  // "first" is being read; its line end waits
    std::string ahead;
    for (size_t i = 1; i <= kept + 10; ++i) {
        ahead += std::to_string(i) + "\n";
    }
    writeAll(master_, ahead + "\x04");
    const int typed = static_cast<int>(ahead.size() + 1);
    ASSERT_TRUE(waitUntil([&] { return bytesWaiting(slave_) == typed; }));
    std::string got;
    while (std::getline(in, line)) {
        got += line + ",";
    }
    std::string expected = ",";  // the rest of "first"
    for (size_t i = 11; i <= kept + 10; ++i) {
        expected += std::to_string(i) + ",";
    }
    EXPECT_EQ(got, expected);
}

TEST(NonBlocking, AKeyboardLeftNonBlockingWaitsForKeys) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    KeyboardBuffer keyboard(ends[0], nullptr);
    std::istream in(&keyboard);
    const pid_t reader = threadId();
    std::thread typist([&] {
        EXPECT_TRUE(waitUntil([&] { return blockedInPoll(reader); }));
        writeAll(ends[1], "hi\n");
        ::close(ends[1]);
    });
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "hi");
    EXPECT_FALSE(std::getline(in, line));  // and the end of input is still the end
    typist.join();
    ::close(ends[0]);
}

TEST(NonBlocking, AScreenLeftNonBlockingLosesNothing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    std::string received;
    const pid_t writer = threadId();
    std::thread reader([&] {
        char chunk[4096];
        // A slow terminal: read only once the screen waits for room.
        EXPECT_TRUE(waitUntil([&] { return blockedInPoll(writer); }));
        ssize_t n;
        while ((n = ::read(ends[0], chunk, sizeof chunk)) > 0) {
            received.append(chunk, static_cast<size_t>(n));
        }
    });
    {
        ScreenBuffer screen(ScreenMode::Stream, ends[1]);
        std::ostream out(&screen);
        for (int i = 0; i < 30000; ++i) {
            out << "line " << i << '\n';
        }
        screen.flushPending();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        expected += "line " + std::to_string(i) + '\n';
    }
    // Pending output is handed on in bounded pieces, each a batch.
    std::string text;
    const std::string begin = "\x1b[?2026h";
    const std::string end = "\x1b[?2026l";
    for (size_t at = 0; at < received.size();) {
        ASSERT_EQ(received.compare(at, begin.size(), begin), 0) << at;
        const size_t close = received.find(end, at);
        ASSERT_NE(close, std::string::npos);
        text += received.substr(at + begin.size(), close - at - begin.size());
        at = close + end.size();
    }
    EXPECT_EQ(text, expected);
}

}  // namespace
