// Ctrl-Z: whether it can stop the game, told before the stop, against what
// the kernel then does with a real stop in each family of processes; and the
// handler that catches it.
#include "platform/jobcontrol.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The target of a case: says what canBeSuspended tells, stops itself as
// Ctrl-Z would with the default action, and says so if it runs on.
[[noreturn]] void tellThenStop(int report) {
    const char told = platform::canBeSuspended() ? 'y' : 'n';
    const pid_t self = ::getpid();
    [[maybe_unused]] ssize_t ignored = ::write(report, &self, sizeof self);
    ignored = ::write(report, &told, 1);
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    const char ranOn = 'r';
    ignored = ::write(report, &ranOn, 1);
    ::_exit(0);
}

enum class Family {
    InTheTestsGroup,       // a child left as it was made
    OwnGroup,              // a child in a group of its own
    OwnSession,            // a child leading a session of its own
    InTheLeadersGroup,     // a grandchild in its session leader's group
    OwnGroupUnderALeader,  // a grandchild in a group of its own, its parent
                           // leading the session
    OwnGroupParentGone,    // the same, its parent gone before it asks
};

// Starts the case's family; returns the child, which is waited for. The
// target writes on `report`.
pid_t startFamily(Family family, int report) {
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    switch (family) {
        case Family::InTheTestsGroup:
            tellThenStop(report);
        case Family::OwnGroup:
            ::setpgid(0, 0);
            tellThenStop(report);
        case Family::OwnSession:
            ::setsid();
            tellThenStop(report);
        default:
            break;
    }
    ::setsid();
    const pid_t leader = ::getpid();
    const pid_t target = ::fork();
    if (target == 0) {
        if (family != Family::InTheLeadersGroup) {
            ::setpgid(0, 0);
        }
        if (family == Family::OwnGroupParentGone) {
            while (::getppid() == leader) {
                ::usleep(1000);  // waiting for the leader's exit to take effect
            }
        }
        tellThenStop(report);
    }
    if (family != Family::OwnGroupParentGone) {
        ::waitpid(target, nullptr, 0);
    }
    ::_exit(0);
}

char stateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::ostringstream read;
    read << stat.rdbuf();
    const std::string text = read.str();
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

TEST(CanBeSuspended, TellsWhatTheKernelThenDoesWithTheStop) {
    const struct {
        const char* what;
        Family family;
        bool known;  // whether the answer is known ahead in this family
        bool stops;
    } cases[] = {
        {"in the test's own group", Family::InTheTestsGroup, false, false},
        {"a group of its own under the test", Family::OwnGroup, true, true},
        {"leading a session of its own", Family::OwnSession, true, false},
        {"in the group of its session's leader", Family::InTheLeadersGroup, true, false},
        {"a group of its own under the session's leader", Family::OwnGroupUnderALeader, true, true},
        {"a group of its own whose parent is gone", Family::OwnGroupParentGone, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = startFamily(c.family, fds[1]);
        ::close(fds[1]);
        pid_t target = 0;
        char told = 0;
        ASSERT_EQ(::read(fds[0], &target, sizeof target), static_cast<ssize_t>(sizeof target));
        ASSERT_EQ(::read(fds[0], &told, 1), 1);
        // Either it runs on at once, or it is seen stopped and let go.
        bool stopped = false;
        char ranOn = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ranOn == 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 10) > 0) {
                ASSERT_EQ(::read(fds[0], &ranOn, 1), 1);
            } else if (!stopped && stateOf(target) == 'T') {
                stopped = true;
                ::kill(target, SIGCONT);
            }
        }
        EXPECT_EQ(ranOn, 'r');
        EXPECT_EQ(told == 'y', stopped);
        if (c.known) {
            EXPECT_EQ(stopped, c.stops);
        }
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
    }
}

// The child's report of its Ctrl-Z handlers.
int suspendReport = -1;

void note(char c) {
    [[maybe_unused]] ssize_t ignored = ::write(suspendReport, &c, 1);
}

// Gives back ('g'), lets the stop through, takes again ('t').
void stopAndGoOn() {
    note('g');
    platform::stopForJobControl();
    note('t');
}

// Refuses the stop ('n'), leaving errno as a careless handler would.
void refuse() {
    note('n');
    errno = EBADF;
}

TEST(CatchSuspend, TheHandlerStopsTheGameOrRefusesAndNothingCaughtStopsItPlainly) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        suspendReport = fds[1];
        ::setpgid(0, 0);  // a group the kernel lets stop (see above)
        platform::catchSuspend(stopAndGoOn);
        ::raise(SIGTSTP);
        ::raise(SIGTSTP);  // caught again after a continue
        platform::catchSuspend(refuse);
        errno = 0;
        ::raise(SIGTSTP);
        note(errno == 0 ? 'k' : 'x');  // the handler's errno is not the program's
        platform::catchSuspend(nullptr);
        ::raise(SIGTSTP);  // the default: a stop, nothing noted
        note('e');
        ::_exit(0);
    }
    ::close(fds[1]);
    int stops = 0;
    int status = 0;
    while (::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        ++stops;
        ::kill(child, SIGCONT);
    }
    std::string noted;
    char c;
    while (::read(fds[0], &c, 1) == 1) {
        noted += c;
    }
    ::close(fds[0]);
    EXPECT_EQ(noted, "gtgtnke");
    EXPECT_EQ(stops, 3);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
