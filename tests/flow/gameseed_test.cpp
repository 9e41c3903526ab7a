// The seed the program entry starts a game with (flow/gameseed.h): at one terminal the second
// it starts, hosted a draw that the time does not give away.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "flow/game.h"
#include "flow/programentry.h"

namespace {

int seedOut = -1;

// In place of the game: hands its seed to the test, and ends.
int reportSeed(Console&, const GameOptions& options) {
    const ssize_t wrote = ::write(seedOut, &options.seed, sizeof options.seed);
    return wrote == static_cast<ssize_t>(sizeof options.seed) ? 0 : 1;
}

struct Started {
    unsigned seed = 0;
    bool reported = false;
    std::time_t before = 0;  // seconds around the start
    std::time_t after = 0;
};

// The program entry with `args`, in a child on a pseudo-terminal big enough
// for the game, the game replaced by one that reports its seed.
Started start(const std::vector<std::string>& args) {
    Started started;
    int seeds[2];
    if (::pipe(seeds) != 0) {
        ADD_FAILURE() << "no pipe";
        return started;
    }
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 40;
    int master = -1;
    started.before = std::time(nullptr);
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        ::close(seeds[0]);
        seedOut = seeds[1];
        ::setenv("TERM", "xterm", 1);
        std::vector<std::string> words = {"murk"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        ::_exit(murkMain(static_cast<int>(words.size()), argv.data(), reportSeed));
    }
    ::close(seeds[1]);
    if (child < 0) {
        ::close(seeds[0]);
        ADD_FAILURE() << "no pseudo-terminal";
        return started;
    }
    // What the session writes to the terminal is read so that it never
    // fills up; the pipe's end comes with the child's.
    char chunk[4096];
    while (::read(master, chunk, sizeof chunk) > 0) {
    }
    started.reported = ::read(seeds[0], &started.seed, sizeof started.seed) == sizeof started.seed;
    int status = -1;
    ::waitpid(child, &status, 0);
    started.after = std::time(nullptr);
    ::close(seeds[0]);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return started;
}

bool withinTheStart(const Started& s) {
    return static_cast<std::time_t>(s.seed) >= s.before &&
           static_cast<std::time_t>(s.seed) <= s.after;
}

TEST(GameSeed, AGameAtOneTerminalIsSeededWithTheSecondItStarts) {
    const Started alone = start({});
    ASSERT_TRUE(alone.reported);
    EXPECT_TRUE(withinTheStart(alone))
        << alone.seed << " not in " << alone.before << ".." << alone.after;
}

TEST(GameSeed, HostedGamesStartedTogetherAreDealtApartAndNotFromTheTime) {
    std::set<unsigned> seeds;
    const int games = 4;
    for (int i = 0; i < games; ++i) {
        const Started hosted = start({"--host"});
        ASSERT_TRUE(hosted.reported);
        EXPECT_FALSE(withinTheStart(hosted))
            << hosted.seed << " in " << hosted.before << ".." << hosted.after;
        seeds.insert(hosted.seed);
    }
    // Started within the same second or two, and no two alike.
    EXPECT_EQ(seeds.size(), static_cast<size_t>(games));
}

}  // namespace
