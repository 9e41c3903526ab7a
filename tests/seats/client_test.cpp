/*
 * Plays a seat joining a hosted game from end to end: the built program runs on a pseudo-terminal
 * while the test itself acts as the host. Host opens a listener in a temporary runtime folder, and
 * SeatOnPty starts the program with the same folder, so that the two meet there. The waiting is
 * done in SeatOnPty::until, which services the hosts, collects the terminal's output and notices
 * the program's end; a host makes no progress outside it. The tests then compare events, exit
 * status, screen text and terminal modes.
 */
#include "seats/client.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/session.h"
#include "platform/wait.h"
#include "seats/listener.h"
#include "seats/seatfolder.h"
#include "support/seatsupport.h"

namespace {

using Type = SeatEvent::Type;

// Upper case here, while the first test joins with k7qx2m: the code must match in either case.
const char* const kCode = "K7QX2M";

// A hosted game's socket in a runtime folder of the test's own.
struct Host {
    SeatListener listener;
    std::vector<SeatEvent> events;
    explicit Host(const std::string& runtimeDir, const std::string& code = kCode) {
        FolderPlace place;
        place.runtimeDir = runtimeDir;
        const std::string folder = seatFolderPath(place, ::geteuid());
        std::string problem;
        EXPECT_TRUE(prepareSeatFolder(folder, ::geteuid(), -1, problem)) << problem;
        ListenerSettings settings;
        settings.folder = folder;
        settings.code = code;
        EXPECT_TRUE(listener.open(settings, problem)) << problem;
    }
};

// The built game, run as `murk <arguments>` on a pseudo-terminal of 100 x
// 50 with its own runtime folder.
class SeatOnPty {
  public:
    // Sets up the terminal first, then forks. The master end does not block, so that reading can
    // stop when nothing is left; the size and the saved modes are in place before the program can
    // look at or change them.
    SeatOnPty(const std::string& runtimeDir, const std::vector<std::string>& arguments) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        ::grantpt(master_);
        ::unlockpt(master_);
        const std::string name = ::ptsname(master_);
        // The test keeps this end open for the object's whole life: the modes can still be read
        // after the program has ended, and its last output stays readable.
        slave_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 50;
        ::ioctl(master_, TIOCSWINSZ, &size);
        ::tcgetattr(slave_, &before_);
        // The program inherits a copy of the write end as descriptor 3, and the kernel closes it
        // when the program ends; the read end then reports a hang-up. The parent has to close its
        // own copy, or the hang-up would not come.
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        pid_ = ::fork();
        // A new session has no controlling terminal, so the child can take this one; Ctrl-C typed
        // at the master then reaches it as SIGINT. If the program cannot be started, the child
        // leaves with status 127.
        if (pid_ == 0) {
            ::setsid();
            const int tty = ::open(name.c_str(), O_RDWR);
            ::ioctl(tty, TIOCSCTTY, 0);
            ::dup2(tty, 0);
            ::dup2(tty, 1);
            ::dup2(tty, 2);
            // Held open by the game until it ends.
            ::dup2(ends[1], 3);
            ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LC_ALL", "C.UTF-8", 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(MURK_BINARY));
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(MURK_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        running_ = ends[0];
    }

    // Kills and reaps a program that is still running, as after a failed assertion. Once status_
    // is set the process has been reaped and its id may belong to another, so it is left alone.
    ~SeatOnPty() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(master_);
        ::close(slave_);
        ::close(running_);
    }

    // Services the host (if any) and reads the terminal until `done` holds
    // or the program has ended; false when neither came in ten seconds.
    bool until(Host* host, const std::function<bool()>& done) {
        return until(host == nullptr ? std::vector<Host*>{} : std::vector<Host*>{host}, done);
    }

    // Tests done() before anything else, so a condition already met returns true even after the
    // program has ended; an end without it returns false. Each round waits, lets the hosts work,
    // then reads the terminal.
    bool until(const std::vector<Host*>& hosts, const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (status_ >= 0) {
                return false;
            }
            // Rebuilt each round, because the hosts' descriptors can change as seats come and go.
            // The pipe must stay at index 1, where it is looked up after the wait.
            std::vector<platform::Waited> fds = {{master_, platform::kReadable, 0},
                                                 {running_, platform::kReadable, 0}};
            for (Host* host : hosts) {
                host->listener.pollSet(fds);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  limit - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                return false;
            }
            int timeout = static_cast<int>(left);
            for (Host* host : hosts) {
                // A negative value means that the host has no deadline. Otherwise the nearest one
                // shortens the wait, so that its timers are served in time.
                if (host->listener.timeoutMs(SeatClock::now()) >= 0) {
                    timeout = std::min(timeout, host->listener.timeoutMs(SeatClock::now()));
                }
            }
            platform::waitFor(fds.data(), fds.size(), timeout);
            for (Host* host : hosts) {
                host->listener.service(SeatClock::now(), host->events);
            }
            drain();
            // The pipe has hung up, so the program is at its end. The second drain picks up what
            // was written between the first one and that end.
            if (fds[1].found != 0) {
                int status = 0;
                ::waitpid(pid_, &status, 0);
                // A death by signal counts from 200, to keep it apart from an exit status: SIGTERM
                // handled by the program gives 128 + 15 = 143, unhandled 200 + 15 = 215.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
                drain();
            }
        }
        return true;
    }

    bool ended(Host* host) {
        return until(host, [this] { return status_ >= 0; }) || status_ >= 0;
    }

    bool shows(const std::string& text) const { return output.find(text) != std::string::npos; }
    // Written to the master, so the terminal's modes apply: \x03 becomes a signal only while ISIG
    // is set.
    void type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void resize(int width, int height) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(width);
        size.ws_row = static_cast<unsigned short>(height);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    termios now() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    const termios& before() const { return before_; }
    pid_t pid() const { return pid_; }
    int status() const { return status_; }

    // What the terminal received since the start; nothing is removed, so the order of events on
    // the screen can be checked by position.
    std::string output;

  private:
    void drain() {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<size_t>(n));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int running_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    termios before_{};
};

// Control characters are compared too, so a changed VMIN or VTIME counts as a difference.
bool sameModes(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool hasEvent(const std::vector<SeatEvent>& events, Type type) {
    for (const SeatEvent& e : events) {
        if (e.type == type) {
            return true;
        }
    }
    return false;
}

// One burst of typing may arrive as several events, so the keys are joined before they are
// compared.
std::string keysTyped(const std::vector<SeatEvent>& events) {
    std::string keys;
    for (const SeatEvent& e : events) {
        if (e.type == Type::Keys) {
            keys += e.keys;
        }
    }
    return keys;
}

TEST(SeatClient, EveryWayOutGivesTheTerminalBack) {
    enum class Way { HostSaysBye, CtrlC, Terminated, HostGone };
    const struct {
        Way way;
        const char* name;
        int status;
        const char* line;  // on the terminal once it is back
        const char* why;   // what the host saw, empty: nothing
    } cases[] = {
        {Way::HostSaysBye, "the host says bye", 0, "murk: The game is over.\r\n", ""},
        {Way::CtrlC, "Ctrl-C", 130, "", "bye"},
        {Way::Terminated, "SIGTERM", 128 + SIGTERM, "", "bye"},
        {Way::HostGone, "the host goes", 1, "murk: the host has gone\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder runtime;
        ::chmod(runtime.path().c_str(), 0700);
        // On the heap so that one case can destroy the host while the seat is still connected.
        auto host = std::make_unique<Host>(runtime.path());
        SeatOnPty seat(runtime.path(), {"--join", "k7qx2m"});
        int id = 0;
        ASSERT_TRUE(seat.until(host.get(), [&] { return hasEvent(host->events, Type::Joined); }))
            << seat.output;
        id = host->events.back().seat;
        EXPECT_EQ(host->events.back().width, 100);
        EXPECT_EQ(host->events.back().hello.term, "xterm-256color");
        // Waiting for this text before reading the modes keeps the check from running while the
        // seat is still starting up.
        host->listener.sendOutput(id, "[host screen]");
        ASSERT_TRUE(seat.until(host.get(), [&] { return seat.shows("[host screen]"); }));
        // Raw while seated: no echo, key by key, the signal keys kept.
        const termios seated = seat.now();
        EXPECT_EQ(seated.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_NE(seated.c_lflag & ISIG, 0u);
        // Keys are sent as they are typed, escape bytes as data.
        seat.type("ab\x1b[1m");
        ASSERT_TRUE(seat.until(host.get(), [&] { return keysTyped(host->events) == "ab\x1b[1m"; }))
            << keysTyped(host->events);
        // Only the two letters go back; the escape bytes would be a command to the terminal.
        host->listener.sendOutput(id, "[echo " + keysTyped(host->events).substr(0, 2) + "]");
        seat.resize(120, 45);
        ASSERT_TRUE(seat.until(host.get(), [&] {
            return hasEvent(host->events, Type::Resized) && seat.shows("[echo ab]");
        }));
        EXPECT_EQ(host->events.back().width, 120);
        EXPECT_EQ(host->events.back().height, 45);

        switch (c.way) {
            case Way::HostSaysBye:
                host->listener.dismiss(id, "The game is over.");
                break;
            case Way::CtrlC:
                seat.type("\x03");
                break;
            case Way::Terminated:
                ::kill(seat.pid(), SIGTERM);
                break;
            case Way::HostGone:
                host.reset();
                break;
        }
        ASSERT_TRUE(seat.ended(host.get())) << seat.output;
        if (host != nullptr) {
            // What the host saw of it.
            seat.until(host.get(),
                       [&] { return *c.why == '\0' || hasEvent(host->events, Type::Left); });
            EXPECT_EQ(hasEvent(host->events, Type::Left), *c.why != '\0');
            if (*c.why != '\0') {
                EXPECT_EQ(host->events.back().why, c.why);
            }
        }
        EXPECT_EQ(seat.status(), c.status);
        EXPECT_TRUE(sameModes(seat.now(), seat.before()));
        // The alternate screen entered first, left last, with only the line after it.
        const size_t entered = seat.output.find(kEnterSequence);
        // The last restore counts: what follows it must be exactly the expected line, or nothing
        // after a signal.
        const size_t left = seat.output.rfind(kRestoreSequence);
        ASSERT_NE(entered, std::string::npos) << seat.output;
        ASSERT_NE(left, std::string::npos) << seat.output;
        EXPECT_LT(entered, seat.output.find("[host screen]"));
        EXPECT_GT(left, seat.output.find("[echo ab]"));
        EXPECT_EQ(seat.output.substr(left + std::strlen(kRestoreSequence)), c.line);
    }
}

// A match on the whole output shows that the alternate screen was not entered. 222222 has the
// right form but no game and ends with 1; K7Q is too short to be a code and ends with 2.
TEST(SeatClient, AWrongCodeLeavesTheTerminalAlone) {
    TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    Host host(runtime.path());
    const struct {
        const char* code;
        int status;
        const char* line;
    } cases[] = {
        {"222222", 1, "murk: no hosted game takes that code\r\n"},
        {"K7Q", 2,
         "murk: 'K7Q' is not a join code (6 letters and digits, as the host's screen shows "
         "it)\r\n"},
    };
    for (const auto& c : cases) {
        SeatOnPty seat(runtime.path(), {"--join", c.code});
        ASSERT_TRUE(seat.ended(&host)) << seat.output;
        EXPECT_EQ(seat.status(), c.status);
        EXPECT_EQ(seat.output, c.line);
        EXPECT_FALSE(hasEvent(host.events, Type::Joined));
        EXPECT_TRUE(sameModes(seat.now(), seat.before()));
    }
}

TEST(SeatClient, OfSeveralHostedGamesTheCodeFindsItsOwn) {
    TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    Host first(runtime.path(), "AAAAAA");
    Host second(runtime.path(), "BBBBBB");
    Host third(runtime.path(), "CCCCCC");
    const std::vector<Host*> hosts = {&first, &second, &third};
    const char* const codes[] = {"aaaaaa", "bbbbbb", "cccccc"};
    for (size_t wanted = 0; wanted < hosts.size(); ++wanted) {
        for (Host* host : hosts) {
            // Joins from the previous round would otherwise be taken for this one's.
            host->events.clear();
        }
        SeatOnPty seat(runtime.path(), {"--join", codes[wanted]});
        Host& host = *hosts[wanted];
        ASSERT_TRUE(seat.until(hosts, [&] { return hasEvent(host.events, Type::Joined); }))
            << codes[wanted] << ": " << seat.output;
        for (Host* other : hosts) {
            EXPECT_EQ(hasEvent(other->events, Type::Joined), other == &host) << codes[wanted];
        }
        host.listener.dismiss(host.events.back().seat, "");
        ASSERT_TRUE(seat.ended(&host));
        EXPECT_EQ(seat.status(), 0);
    }
}

TEST(SeatClient, JoinWithoutACodeListsTheGames) {
    TempFolder runtime;
    ::chmod(runtime.path().c_str(), 0700);
    {
        // Run before a Host exists, so the runtime folder holds no game.
        SeatOnPty none(runtime.path(), {"--join"});
        ASSERT_TRUE(none.ended(nullptr));
        EXPECT_EQ(none.status(), 1);
        EXPECT_EQ(none.output, "No hosted game to join.\r\n");
    }
    Host host(runtime.path());
    // The command shown is the one the launcher says the game was run with.
    for (const char* launcher : {static_cast<const char*>(nullptr), "scripts/play"}) {
        // The child copies the environment when it is forked in the constructor, so the variable
        // is set before that and can be removed right after.
        if (launcher != nullptr) {
            ::setenv("MURK_LAUNCHER", launcher, 1);
        } else {
            ::unsetenv("MURK_LAUNCHER");
        }
        SeatOnPty seat(runtime.path(), {"--join"});
        ::unsetenv("MURK_LAUNCHER");
        ASSERT_TRUE(seat.ended(&host));
        EXPECT_EQ(seat.status(), 0);
        // The game's id, without the tag of the code.
        const std::string path = host.listener.socketPath();
        const size_t slash = path.rfind('/');
        // Cuts from the last slash to the last dash: /run/g/abc-tag gives abc.
        const std::string name = path.substr(slash + 1, path.rfind('-') - slash - 1);
        EXPECT_EQ(seat.output.rfind(name + "  hosted by " + userName(::geteuid()) + " since ", 0),
                  0u)
            << seat.output;
        const std::string command = launcher != nullptr ? launcher : "murk";
        EXPECT_TRUE(seat.shows("\r\nJoin with: " + command +
                               " --join CODE (the code is on the host's screen)\r\n"))
            << seat.output;
        EXPECT_EQ(seat.output.find(kCode), std::string::npos);
    }
}

}  // namespace
