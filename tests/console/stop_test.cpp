// The way out when the game cannot go on: the diagnostic shows every byte it
// quotes, and an exception that nothing caught ends the program as a stop
// does, with the terminal given back.
#include "console/stop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/session.h"

namespace {

TEST(VisibleBytes, EveryByteThatIsNotPrintableAsciiIsWrittenAsAnEscape) {
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {"record 37 (x 10, y 2): ~ \\ \"ok\"", "record 37 (x 10, y 2): ~ \\ \"ok\""},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"\x1b[2J\x1b[?1049l", "\\x1b[2J\\x1b[?1049l"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
        {"\x1f \x7f", "\\x1f \\x7f"},
        {"caf\xc3\xa9 \x9b\xff", "caf\\xc3\\xa9 \\x9b\\xff"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleBytes(c.raw), c.shown);
    }
}

// The child's standard output, read back at its exit to tell whether the
// screen was flushed and the terminal given back last.
int screenPipe = -1;

void reportTerminal() {
    std::string out;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(screenPipe, chunk, sizeof chunk)) > 0) {
        out.append(chunk, static_cast<size_t>(got));
    }
    const std::string restore = kRestoreSequence;
    const bool flushed = out.find("half a screen") != std::string::npos;
    const bool givenBack = out.size() >= restore.size() &&
                           out.compare(out.size() - restore.size(), restore.size(), restore) == 0;
    std::fprintf(stderr, "screen flushed: %s, terminal given back: %s\n", flushed ? "yes" : "no",
                 givenBack ? "yes" : "no");
}

void throwStd() {
    throw std::runtime_error("lost \x1b[2J the plot");
}
void throwOther() {
    throw 42;
}
void throwThroughNoexcept() noexcept {
    throwStd();
}
void terminateWithoutException() {
    std::terminate();
}

// Runs a game that fails as the program entry runs it: a terminal session,
// the terminate handler, and a catch-all around the game.
void runFailingGame(void (*game)()) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::abort();
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::dup2(fds[1], STDOUT_FILENO);
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    screenPipe = fds[0];
    std::atexit(reportTerminal);

    std::set_terminate(stopOnException);
    TerminalSession session(Charset::Utf8);
    try {
        std::cout << "half a screen";
        game();
    } catch (...) {
        stopOnException();
    }
}

TEST(StopDeathTest, AnExceptionNobodyCaughtGivesTheTerminalBackAndEndsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        void (*game)();
        const char* message;
    } cases[] = {
        {"caught at the entry", throwStd,
         "murk: stopped by an unexpected exception: lost \\\\x1b\\[2J the plot"},
        {"not a standard exception", throwOther,
         "murk: stopped by an unexpected exception of unknown type"},
        {"through a noexcept function", throwThroughNoexcept,
         "murk: stopped by an unexpected exception: lost \\\\x1b\\[2J the plot"},
        {"terminate without an exception", terminateWithoutException,
         "murk: stopped: the program was terminated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            runFailingGame(c.game), testing::ExitedWithCode(EXIT_FAILURE),
            std::string("^") + c.message + "\nscreen flushed: yes, terminal given back: yes\n$");
    }
}

}  // namespace
