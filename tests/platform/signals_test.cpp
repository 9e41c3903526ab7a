// The steps an ending signal runs before the process goes, and the status it
// leaves, seen from the parent of a process that takes the signal.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

int reportFd = -1;  // the pipe the steps of the child write to

void stepA() {
    [[maybe_unused]] ssize_t ignored = ::write(reportFd, "a", 1);
}
void stepB() {
    [[maybe_unused]] ssize_t ignored = ::write(reportFd, "b", 1);
}
void stepC() {
    [[maybe_unused]] ssize_t ignored = ::write(reportFd, "c", 1);
}

struct Ended {
    std::string steps;  // what the steps wrote, in order
    bool bySignal = false;
    int status = -1;  // the exit status, or the signal
};

// Runs `setUp` in a child, which then takes `sig`.
Ended endWith(void (*setUp)(), int sig) {
    Ended ended;
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return ended;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        reportFd = ends[1];
        setUp();
        ::raise(sig);
        ::_exit(99);  // the signal did not end it
    }
    ::close(ends[1]);
    char got[16];
    ssize_t n;
    while ((n = ::read(ends[0], got, sizeof got)) > 0) {
        ended.steps.append(got, static_cast<size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.bySignal = WIFSIGNALED(status);
    ended.status = ended.bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
    return ended;
}

TEST(EndingSteps, RunNewestFirstOnceEachThenTheProcessExitsWithTheShellsStatus) {
    struct Case {
        const char* what;
        void (*setUp)();
        int sig;
        std::string steps;
        bool bySignal;
        int status;
    };
    const std::vector<Case> cases = {
        {"Ctrl-C: 130",
         [] {
             platform::addEndingStep(stepA);
             platform::addEndingStep(stepB);
         },
         SIGINT, "ba", false, 130},
        {"a step added twice runs once, where it was added first",
         [] {
             platform::addEndingStep(stepA);
             platform::addEndingStep(stepB);
             platform::addEndingStep(stepA);
         },
         SIGTERM, "ba", false, 128 + SIGTERM},
        {"a step removed from the middle",
         [] {
             platform::addEndingStep(stepA);
             platform::addEndingStep(stepB);
             platform::addEndingStep(stepC);
             platform::removeEndingStep(stepB);
         },
         SIGHUP, "ca", false, 128 + SIGHUP},
        {"Ctrl-\\ too", [] { platform::addEndingStep(stepC); }, SIGQUIT, "c", false, 128 + SIGQUIT},
        {"the last step gone: the default action",
         [] {
             platform::addEndingStep(stepA);
             platform::removeEndingStep(stepA);
         },
         SIGTERM, "", true, SIGTERM},
        {"removing a step never added changes nothing",
         [] {
             platform::removeEndingStep(stepB);
             platform::addEndingStep(stepA);
             platform::removeEndingStep(stepB);
         },
         SIGTERM, "a", false, 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = endWith(c.setUp, c.sig);
        EXPECT_EQ(ended.steps, c.steps);
        EXPECT_EQ(ended.bySignal, c.bySignal);
        EXPECT_EQ(ended.status, c.status);
    }
}

// A step of its own for each place, writing its digit.
template <int N>
void filler() {
    const char digit = static_cast<char>('0' + N);
    [[maybe_unused]] ssize_t ignored = ::write(reportFd, &digit, 1);
}

TEST(EndingSteps, AStepPastTheMostIsLeftOutAndTheOthersStillRun) {
    static_assert(platform::kMaxEndingSteps == 8, "seven fillers and one step fill the list");
    const Ended ended = endWith(
        [] {
            for (platform::EndingStep step :
                 {filler<0>, filler<1>, filler<2>, filler<3>, filler<4>, filler<5>, filler<6>}) {
                platform::addEndingStep(step);
            }
            platform::addEndingStep(stepA);  // the last place
            platform::addEndingStep(stepB);  // no room
        },
        SIGTERM);
    EXPECT_EQ(ended.steps, "a6543210");
    EXPECT_EQ(ended.status, 128 + SIGTERM);
}

}  // namespace
