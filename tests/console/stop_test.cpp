// The way out when the game cannot go on: a stop throws its diagnostic, the
// program entry gives the terminal back and then writes it, and an exception
// that nothing caught ends the program the same way.
#include "console/stop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "console/session.h"
#include "flow/game.h"
#include "flow/programentry.h"
#include "support/datadir.h"
#include "support/stopmessage.h"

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

TEST(Stop, ThrowsTheDiagnosticNamingTheCheckTheUnitAndTheDetailShownSafely) {
    const struct {
        const char* check;
        const char* unit;
        std::string detail;
        std::string message;
    } cases[] = {
        {"!fin.fail()", "murkfcts", "graphic_winner.dat could not be opened",
         "check failed: !fin.fail() (in murkfcts): graphic_winner.dat could not be opened"},
        {"newNode!= NULL", "linkedlist", "", "check failed: newNode!= NULL (in linkedlist)"},
        {"!receive.fail()", "murkfcts", "winners.dat \x1b[2J\n",
         "check failed: !receive.fail() (in murkfcts): winners.dat \\x1b[2J\\x0a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stopMessage([&] { stop(c.check, c.unit, c.detail); }), c.message);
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

void (*failure)() = nullptr;

int failingGame(Console&, const GameOptions&) {
    std::cout << "half a screen";
    failure();
    return EXIT_SUCCESS;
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
void stopTheGame() {
    stop("!info_in.fail()", "murkfcts", "boardinfo.dat cannot be opened");
}
void stopThroughNoexcept() noexcept {
    stopTheGame();
}
void terminateWithoutException() {
    std::terminate();
}

// The program entry, with a game that fails in its terminal session; its
// status is the child's.
void runFailingGame(void (*how)()) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::abort();
    }
    std::fflush(stdout);  // what the test runner printed is not the game's
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::dup2(fds[1], STDOUT_FILENO);
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    screenPipe = fds[0];
    std::atexit(reportTerminal);
    failure = how;
    char name[] = "murk";
    char* argv[] = {name, nullptr};
    std::exit(murkMain(1, argv, failingGame));
}

TEST(StopDeathTest, AStopOrAnExceptionNobodyCaughtGivesTheTerminalBackAndEndsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        void (*how)();
        const char* message;
    } cases[] = {
        {"a stop", stopTheGame,
         "murk: check failed: !info_in\\.fail\\(\\) \\(in murkfcts\\): boardinfo\\.dat cannot be "
         "opened"},
        {"a stop through a noexcept function", stopThroughNoexcept,
         "murk: check failed: !info_in\\.fail\\(\\) \\(in murkfcts\\): boardinfo\\.dat cannot be "
         "opened"},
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
            runFailingGame(c.how), testing::ExitedWithCode(EXIT_FAILURE),
            std::string("^") + c.message + "\nscreen flushed: yes, terminal given back: yes\n$");
    }
}

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The built game in the working directory, its keyboard fed `typed` from a
// pipe, its screen and its error stream read from pipes to its end.
GameRun runBuiltGame(const std::string& typed) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
        std::abort();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            ::close(fd);
        }
        ::execl(MURK_BINARY, "murk", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Short enough for the pipe to take at once.
    EXPECT_EQ(::write(in[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(in[1]);
    GameRun run;
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && ::poll(ends, 2, -1) >= 0) {
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::read(ends[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<size_t>(got));
            } else {
                ::close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The program as built: a data file that stops it ends it with the
// diagnostic on the error stream, the failure status, and the screen given
// back as the last thing written to it.
TEST(StopOfTheProgram, ADamagedDataFileEndsTheBuiltGameWithOneLineAndTheFailureStatus) {
    const struct {
        const char* what;
        const char* file;
        std::string contents;  // the file's contents; null: removed
        bool removed;
        const char* typed;
        const char* shownBefore;  // the last screen's words before the stop
        const char* err;
    } cases[] = {
        {"the board missing", "boardinfo.dat", "", true, "\n", "Press [return] when ready",
         "murk: check failed: !info_in.fail() (in murkfcts): boardinfo.dat cannot be opened\n"},
        {"the board's first value holding an escape", "boardinfo.dat",
         "1\x1b[2J 1 221 95 0 0 1 0\n", false, "\n", "Press [return] when ready",
         "murk: check failed: !info_in.fail() (in murkfcts): boardinfo.dat record 1 (x 1, y 1): "
         "x value \"1\\x1b[2J\" is not a number\n"},
        {"a picture needed later missing", "graphic_suspects.dat", "", true, "\nn\n",
         "Do you need instructions",
         "murk: check failed: !fin.fail() (in murkfcts): graphic_suspects.dat could not be "
         "opened\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        if (c.removed) {
            dir.remove(c.file);
        } else {
            dir.write(c.file, c.contents);
        }
        const GameRun run = runBuiltGame(c.typed);
        EXPECT_EQ(run.status, EXIT_FAILURE);
        EXPECT_EQ(run.err, c.err);
        EXPECT_NE(run.out.find(c.shownBefore), std::string::npos);
        const std::string restore = kRestoreSequence;
        ASSERT_GE(run.out.size(), restore.size());
        EXPECT_EQ(run.out.substr(run.out.size() - restore.size()), restore);
    }
}

}  // namespace
