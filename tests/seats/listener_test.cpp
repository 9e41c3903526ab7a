#include "seats/listener.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/wait.h"
#include "seats/seatfolder.h"
#include "support/seatsupport.h"

namespace {

using Type = SeatEvent::Type;

const char* const kCode = "K7QX2M";

bool has(const std::vector<SeatEvent>& events, Type type) {
    return std::any_of(events.begin(), events.end(),
                       [type](const SeatEvent& e) { return e.type == type; });
}

// Wraps the check as a predicate for serviceUntil. The type is captured by value, since the
// returned function outlives this call.
std::function<bool(const std::vector<SeatEvent>&)> until(Type type) {
    return [type](const std::vector<SeatEvent>& events) { return has(events, type); };
}

// A complete hello with fixed size and terminal, so that tests differ in the code alone.
std::string helloWith(const std::string& code) {
    Hello hello;
    hello.code = code;
    hello.width = 100;
    hello.height = 50;
    hello.term = "xterm";
    return encodeHello(hello);
}

// A host's listener in a runtime folder of a test's own.
struct Host {
    TempFolder top;
    SeatListener listener;
    std::string folder;
    explicit Host(long group = -1, size_t queueBound = 256 * 1024, size_t maxConnections = 32) {
        FolderPlace place;
        place.runtimeDir = top.path();
        place.tmpDir = top.path();
        ::chmod(top.path().c_str(), 0700);
        folder = seatFolderPath(place, ::geteuid(), group);
        std::string problem;
        EXPECT_TRUE(prepareSeatFolder(folder, ::geteuid(), group, problem)) << problem;
        ListenerSettings settings;
        settings.folder = folder;
        settings.group = group;
        settings.code = kCode;
        settings.queueBound = queueBound;
        settings.maxConnections = maxConnections;
        EXPECT_TRUE(listener.open(settings, problem)) << problem;
    }
    // Services until the seat end has been closed by the host.
    std::vector<SeatEvent> untilClosed(SeatEnd& end) {
        return serviceUntil(listener, [&](const auto&) { return end.ended; }, {&end});
    }
    int seat(SeatEnd& end) {
        end.send(helloWith(kCode));
        const std::vector<SeatEvent> events = serviceUntil(listener, until(Type::Joined), {&end});
        return has(events, Type::Joined) ? events.back().seat : -1;
    }
};

TEST(SeatListener, ARightCodeSeatsAndKeysAndSizesComeAsEvents) {
    Host host;
    SeatEnd end(host.listener.socketPath());
    ASSERT_GE(end.fd, 0);
    end.send(helloWith("K7QX2M"));
    // Waits for both sides: the Joined event is seen by the host and the Welcome frame by the
    // seat, and they need not turn up in the same round.
    std::vector<SeatEvent> events = serviceUntil(
        host.listener,
        [&](const auto& e) { return has(e, Type::Joined) && end.has(FrameKind::Welcome); }, {&end});
    ASSERT_TRUE(has(events, Type::Joined));
    ASSERT_TRUE(end.has(FrameKind::Welcome));
    const SeatEvent joined = events.back();
    EXPECT_EQ(joined.uid, ::geteuid());
    EXPECT_EQ(joined.width, 100);
    EXPECT_EQ(joined.height, 50);
    EXPECT_EQ(joined.hello.term, "xterm");
    EXPECT_EQ(host.listener.seats(), std::vector<int>{joined.seat});

    // Typed bytes stay data, escape sequences and all.
    const std::string typed = "n\x1b]0;owned\x07\x1b[2J\r";
    // Three frames in one write, so the listener has to split them and report them in order. The
    // keys hold escapes that would set a title and clear a screen, and they must come out byte for
    // byte.
    end.send(encodeKeys(typed) + encodeResize(120, 45) + encodeBye());
    events = serviceUntil(host.listener, until(Type::Left), {&end});
    // serviceUntil returns only the events of its own call, so the earlier Joined is not among the
    // three.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Type::Keys);
    EXPECT_EQ(events[0].keys, typed);
    EXPECT_EQ(events[1].type, Type::Resized);
    EXPECT_EQ(events[1].width, 120);
    EXPECT_EQ(events[1].height, 45);
    EXPECT_EQ(events[2].type, Type::Left);
    EXPECT_EQ(events[2].why, "bye");
    EXPECT_TRUE(host.listener.seats().empty());
}

TEST(SeatListener, OutputReachesTheSeatAndASeatThatGoesIsNoticed) {
    Host host;
    auto end = std::make_unique<SeatEnd>(host.listener.socketPath());
    const int seat = host.seat(*end);
    ASSERT_GT(seat, 0);
    host.listener.sendOutput(seat, "\x1b[Hpainted");
    serviceUntil(host.listener, [&](const auto&) { return end->has(FrameKind::Output); },
                 {end.get()});
    ASSERT_EQ(end->frames.size(), 2u);
    EXPECT_EQ(end->frames[0].kind, FrameKind::Welcome);
    EXPECT_EQ(end->frames[1].kind, FrameKind::Output);
    EXPECT_EQ(end->frames[1].bytes, "\x1b[Hpainted");
    end.reset();  // the seat's program is gone
    const std::vector<SeatEvent> left = serviceUntil(host.listener, until(Type::Left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].seat, seat);
    EXPECT_EQ(left[0].why, "gone");
}

TEST(SeatListener, AWrongCodeGetsOneLineAndTheConnectionClosed) {
    Host host;
    SeatEnd end(host.listener.socketPath());
    // The keys travel in the same write as the wrong code. They must be thrown away with the
    // connection and never show up as an event.
    end.send(helloWith("K7QX2N") + encodeKeys("after"));
    const std::vector<SeatEvent> events = host.untilClosed(end);
    ASSERT_TRUE(end.ended);
    ASSERT_EQ(end.frames.size(), 1u);
    EXPECT_EQ(end.frames[0].kind, FrameKind::Refusal);
    EXPECT_EQ(end.frames[0].bytes, "wrong code");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(host.listener.seats().empty());
}

TEST(SeatListener, EachWrongCodeAfterTheFirstDoublesTheWait) {
    using std::chrono::seconds;
    // The first wrong code costs nothing; from the second on the wait is 2^(n-2) seconds, up to
    // 32. Four wrong codes give 4 s, seven give 32 s, and fifty still give 32 s.
    const struct {
        int wrong;
        SeatClock::duration delay;
    } delays[] = {{0, seconds(0)}, {1, seconds(0)},  {2, seconds(1)},  {3, seconds(2)},
                  {4, seconds(4)}, {7, seconds(32)}, {50, seconds(32)}};
    for (const auto& d : delays) {
        EXPECT_EQ(SeatListener::delayAfter(d.wrong), d.delay) << d.wrong;
    }
}

// Services at a given time until the listener holds an attempt.
void untilHeld(SeatListener& listener, SeatClock::time_point at) {
    std::vector<SeatEvent> events;
    for (int tries = 0; tries < 1000 && listener.timeoutMs(at) <= 0; ++tries) {
        std::vector<platform::Waited> fds;
        listener.pollSet(fds);
        platform::waitFor(fds.data(), fds.size(), 10);
        listener.service(at, events);
    }
}

// Services with the clock standing at `at`, polling the listener and the
// ends, until `done` holds for the ends; gives up after `seconds`.
void serveAt(SeatListener& listener, SeatClock::time_point at, const std::vector<SeatEnd*>& ends,
             const std::function<bool()>& done, double seconds = 10) {
    std::vector<SeatEvent> events;
    const auto until = SeatClock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done() && SeatClock::now() < until) {
        std::vector<platform::Waited> fds;
        listener.pollSet(fds);
        for (SeatEnd* end : ends) {
            fds.push_back({end->ended ? platform::kNoHandle : end->fd, platform::kReadable, 0});
        }
        platform::waitFor(fds.data(), fds.size(), 10);
        listener.service(at, events);
        for (SeatEnd* end : ends) {
            end->take();
        }
    }
}

// Wrong codes from this test's user, refused at `at`.
void wrongCodes(Host& host, SeatClock::time_point at, int count) {
    for (int i = 0; i < count; ++i) {
        SeatEnd end(host.listener.socketPath());
        end.send(helloWith("222222"));
        serveAt(host.listener, at, {&end}, [&] { return end.ended; });
        ASSERT_TRUE(end.has(FrameKind::Refusal));
    }
}

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The processor time the listener takes, driven as the host drives it, over
// `seconds` of real time with the clock standing at `at`.
double cpuOfServing(SeatListener& listener, SeatClock::time_point at, double seconds) {
    const double start = threadCpuSeconds();
    const auto until = SeatClock::now() + std::chrono::milliseconds(int(seconds * 1000));
    std::vector<SeatEvent> events;
    while (SeatClock::now() < until) {
        std::vector<platform::Waited> fds;
        listener.pollSet(fds);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - SeatClock::now()).count();
        const int due = listener.timeoutMs(at);
        platform::waitFor(fds.data(), fds.size(), due < 0 ? int(left) : std::min(due, int(left)));
        listener.service(at, events);
    }
    return threadCpuSeconds() - start;
}

TEST(SeatListener, HeldAttemptsWhoseSeatsHaveGoneAreClosedAtOnceAndCostNothing) {
    double idle = 0;
    {
        Host quiet;
        idle = cpuOfServing(quiet.listener, SeatClock::now(), 1.0);
    }
    Host host;
    const SeatClock::time_point t0 = SeatClock::now();
    wrongCodes(host, t0, 2);
    // Ten attempts held back, each told to wait; each seat gives up at once,
    // as a user who presses Ctrl-C does.
    for (int i = 0; i < 10; ++i) {
        SeatEnd end(host.listener.socketPath());
        end.send(helloWith(kCode));
        serveAt(host.listener, t0, {&end}, [&] { return end.has(FrameKind::Notice); });
        ASSERT_TRUE(end.has(FrameKind::Notice)) << "attempt " << i << " was not held";
    }
    // A generous margin: a host that spins on the hang-ups takes the whole
    // second.
    EXPECT_LT(cpuOfServing(host.listener, t0, 1.0), idle + 0.15);
    EXPECT_EQ(host.listener.timeoutMs(t0), -1) << "a held attempt whose seat has gone is kept";

    // The wrong codes still count: the next attempt waits its time.
    SeatEnd next(host.listener.socketPath());
    next.send(helloWith(kCode));
    serveAt(host.listener, t0, {&next}, [&] { return next.has(FrameKind::Notice); });
    ASSERT_EQ(next.frames.size(), 1u);
    EXPECT_EQ(next.frames[0].bytes, "after wrong codes, the host answers in 1 s");
    serveAt(host.listener, t0 + std::chrono::seconds(1), {&next},
            [&] { return next.has(FrameKind::Welcome); });
    EXPECT_TRUE(next.has(FrameKind::Welcome));
}

TEST(SeatListener, AHelloIsDueSoonAfterTheConnect) {
    using std::chrono::seconds;
    const struct {
        SeatClock::duration read;  // when the host next reads
        bool hello;                // whether the seat sent one
        bool closed;
        bool seated;
        const char* what;
    } cases[] = {
        {seconds(1), false, false, false, "a slow seat has a moment"},
        {seconds(3), false, true, false, "a silent one is let go after 3 s"},
        {seconds(5), true, false, true, "a hello that came is taken, read late"},
    };
    for (const auto& c : cases) {
        Host host;
        const SeatClock::time_point t0 = SeatClock::now();
        SeatEnd end(host.listener.socketPath());
        // Accepted at t0; what the seat sends is read only at `read`.
        std::vector<SeatEvent> events;
        host.listener.service(t0, events);
        if (c.hello) {
            end.send(helloWith(kCode));
        }
        host.listener.service(t0 + c.read, events);
        end.take();
        EXPECT_EQ(end.ended, c.closed) << c.what;
        EXPECT_EQ(end.has(FrameKind::Welcome), c.seated) << c.what;
        EXPECT_EQ(has(events, Type::Joined), c.seated) << c.what;
    }
}

TEST(SeatListener, RepeatedWrongCodesAreAnsweredLater) {
    Host host;
    const SeatClock::time_point t0 = SeatClock::now();
    std::vector<SeatEvent> events;
    // Two wrong codes, answered at once.
    for (const char* wrong : {"222222", "333333"}) {
        SeatEnd end(host.listener.socketPath());
        end.send(helloWith(wrong));
        for (int tries = 0; tries < 1000 && !end.ended; ++tries) {
            std::vector<platform::Waited> fds;
            host.listener.pollSet(fds);
            platform::waitFor(fds.data(), fds.size(), 10);
            host.listener.service(t0, events);
            end.take();
        }
        ASSERT_EQ(end.frames.size(), 1u);
        EXPECT_EQ(end.frames[0].bytes, "wrong code");
    }
    // The next attempt, even with the right code, waits a second: trying
    // codes side by side gains nothing.
    SeatEnd next(host.listener.socketPath());
    next.send(helloWith(kCode));
    untilHeld(host.listener, t0);
    EXPECT_EQ(host.listener.timeoutMs(t0), 1001);
    const SeatClock::time_point due = t0 + std::chrono::seconds(1);
    host.listener.service(due - std::chrono::milliseconds(1), events);
    next.take();
    // Told to wait, once, and not answered before its time.
    ASSERT_EQ(next.frames.size(), 1u);
    EXPECT_EQ(next.frames[0].kind, FrameKind::Notice);
    EXPECT_EQ(next.frames[0].bytes, "after wrong codes, the host answers in 1 s");
    EXPECT_FALSE(has(events, Type::Joined));
    host.listener.service(due, events);
    next.take();
    EXPECT_TRUE(has(events, Type::Joined));
    EXPECT_TRUE(next.has(FrameKind::Welcome));
    // A right code forgives: the next wrong one is answered at once.
    SeatEnd after(host.listener.socketPath());
    after.send(helloWith("444444"));
    for (int tries = 0; tries < 1000 && !after.ended; ++tries) {
        std::vector<platform::Waited> fds;
        host.listener.pollSet(fds);
        platform::waitFor(fds.data(), fds.size(), 10);
        host.listener.service(due, events);
        after.take();
    }
    EXPECT_TRUE(after.has(FrameKind::Refusal));
}

TEST(SeatListener, BadFramesAreRefusedAndTheHostGoesOn) {
    Host host;
    // A frame is a kind byte, a two-byte length with the high byte first, then the payload. "GET"
    // is refused at once because 'G' is 71, not a known kind. The third row has kind 'H', length 8
    // and a payload starting with version 7; its explicit size of 11 is needed because of the null
    // bytes.
    const struct {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", "bad frame: a frame of kind 71 this end does not take"},
        {encodeKeys("before the hello"), "bad frame: a frame before the hello"},
        {std::string("H\0\x08\x07\0\0\x50\0\x18\0\0", 11),
         "bad frame: wire version 7 (this game speaks 1)"},
    };
    for (const auto& c : cases) {
        SeatEnd end(host.listener.socketPath());
        end.send(c.bytes);
        host.untilClosed(end);
        ASSERT_EQ(end.frames.size(), 1u) << c.problem;
        EXPECT_EQ(end.frames[0].kind, FrameKind::Refusal);
        EXPECT_EQ(end.frames[0].bytes, c.problem);
    }
    // A seated seat that sends a bad frame leaves with the reason.
    SeatEnd seated(host.listener.socketPath());
    // The hello is good and the frame behind it is not: kind 'R' with a single byte of payload.
    // The events are therefore Joined first, then Left with the reason.
    seated.send(helloWith(kCode) + std::string("R\0\x01x", 4));
    const std::vector<SeatEvent> events = serviceUntil(host.listener, until(Type::Left), {&seated});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].why, "bad frame: a resize of 1 bytes");
    // And the host still seats the next one.
    SeatEnd good(host.listener.socketPath());
    EXPECT_GT(host.seat(good), 0);
}

TEST(SeatListener, AConnectionThatSaysNothingAndGoesLeavesNoTrace) {
    Host host;
    { SeatEnd probe(host.listener.socketPath()); }
    // The probe above has connected and closed before the listener was serviced even once, so the
    // listener meets a connection that is already dead. It must neither count as a seat nor stop
    // this one.
    SeatEnd good(host.listener.socketPath());
    EXPECT_GT(host.seat(good), 0);
    EXPECT_EQ(host.listener.seats().size(), 1u);
}

TEST(SeatListener, ASeatThatStopsReadingHasItsOutputDroppedAndThenARepaint) {
    const size_t bound = 64 * 1024;
    Host host(-1, bound);
    SeatEnd end(host.listener.socketPath());
    const int seat = host.seat(end);
    ASSERT_GT(seat, 0);
    end.reading = false;
    // Far more screens than the socket and the queue hold, each a whole
    // frame of one byte, none of them read by the seat.
    const int screens = 400;
    const size_t screen = 16 * 1024;
    size_t most = 0;
    for (int i = 0; i < screens; ++i) {
        host.listener.sendOutput(seat, std::string(screen, static_cast<char>('A' + i % 50)));
        // The largest queue after any of the sends is kept, since the bound has to hold throughout
        // and not just at the end.
        most = std::max(most, host.listener.queued(seat));
    }
    EXPECT_LE(most, bound);
    std::vector<SeatEvent> events;
    host.listener.service(SeatClock::now(), events);
    EXPECT_FALSE(has(events, Type::Repaint)) << "asked for a repaint before the seat read";

    // The seat reads again: what it got is whole screens in order, and the
    // host is asked for a whole screen, which arrives.
    end.reading = true;
    events = serviceUntil(host.listener, until(Type::Repaint), {&end});
    ASSERT_TRUE(has(events, Type::Repaint));
    const size_t before = end.frames.size();
    host.listener.sendOutput(seat, "whole screen");
    serviceUntil(host.listener, [&](const auto&) { return end.frames.size() > before; }, {&end});
    ASSERT_FALSE(end.decoder.failed()) << end.decoder.problem();
    ASSERT_GT(end.frames.size(), 2u);
    // With nothing dropped there would be 402 frames: the welcome, 400 screens and the whole
    // screen sent last.
    EXPECT_LT(end.frames.size(), static_cast<size_t>(screens) + 2) << "nothing was dropped";
    // Frame 0 is the welcome, so frame i carries screen i - 1: frame 1 is all 'A', frame 2 all
    // 'B'. This holds only if the screens that got through are the earliest ones without a gap,
    // each of them complete.
    for (size_t i = 1; i + 1 < end.frames.size(); ++i) {
        ASSERT_EQ(end.frames[i].kind, FrameKind::Output);
        ASSERT_EQ(end.frames[i].bytes, std::string(screen, static_cast<char>('A' + (i - 1) % 50)))
            << "screen " << i;
    }
    EXPECT_EQ(end.frames.back().bytes, "whole screen");
}

// Runs `peer` as the user nobody in a child process; `ended` reads the end
// of a pipe that closes when the child is gone, and whose other end the
// peer is given to say things on.
pid_t asNobody(const std::function<int(int)>& peer, int& ended) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(77);
        }
        ::_exit(peer(ends[1]));
    }
    ::close(ends[1]);
    ended = ends[0];
    return child;
}

TEST(SeatListener, APeerOfAnotherUserIsRefusedUnlessInTheGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run a peer as another user";
    }
    const struct {
        long group;
        bool allowed;
    } cases[] = {
        {-1, false},    // the host's own user only
        {0, false},     // a group nobody is not in
        {65534, true},  // nobody's own group
    };
    for (const auto& c : cases) {
        Host host(c.group);
        // The folder and socket are what keep another user out first; opened
        // here, the credentials are the wall that is left.
        ::chmod(host.top.path().c_str(), 0755);
        ::chmod(host.folder.c_str(), 0777);
        ::chmod(host.listener.socketPath().c_str(), 0777);
        const std::string path = host.listener.socketPath();
        int ended = -1;
        const pid_t child = asNobody(
            [&](int) {
                SeatEnd end(path);
                if (end.fd < 0) {
                    return 3;
                }
                end.send(helloWith(kCode));
                const std::vector<Frame> frames =
                    readFrames(end.fd, end.decoder, [](const auto& f) { return !f.empty(); });
                if (frames.size() == 1 && frames[0].kind == FrameKind::Refusal &&
                    frames[0].bytes == "this game is not open to nobody") {
                    return 10;
                }
                return frames.size() == 1 && frames[0].kind == FrameKind::Welcome ? 11 : 5;
            },
            ended);
        ASSERT_GT(child, 0);
        std::vector<SeatEvent> events;
        platform::Waited gone{ended, platform::kReadable, 0};
        while (gone.found == 0) {
            std::vector<platform::Waited> fds;
            host.listener.pollSet(fds);
            fds.push_back(gone);
            ASSERT_GT(platform::waitFor(fds.data(), fds.size(), 10000), 0) << "the peer hangs";
            gone.found = fds.back().found;
            host.listener.service(SeatClock::now(), events);
        }
        ::close(ended);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) {
            GTEST_SKIP() << "cannot become nobody here";
        }
        EXPECT_EQ(WEXITSTATUS(status), c.allowed ? 11 : 10) << "group " << c.group;
        EXPECT_EQ(has(events, Type::Joined), c.allowed) << "group " << c.group;
    }
}

// As nobody: holds as many silent connections to `path` as the host lets it
// have, up to 128, opening a new one for each the host closes, until killed.
// Says so on `said` once the host has refused one: it holds all it can get.
int holdEverySlot(const std::string& path, int said) {
    std::vector<int> held;
    bool told = false;
    while (true) {
        for (auto it = held.begin(); it != held.end();) {
            char buffer[256];
            ssize_t n;
            while ((n = ::recv(*it, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
                if (!told && buffer[0] == static_cast<char>(FrameKind::Refusal)) {
                    told = ::write(said, "x", 1) == 1;
                }
            }
            if (n == 0 || (n < 0 && errno != EAGAIN)) {
                ::close(*it);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        while (held.size() < 128) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                break;  // the host's backlog is full: later
            }
            held.push_back(fd);
        }
        ::usleep(10000);
    }
}

TEST(SeatListener, AUserHoldingEverySlotItCanGetKeepsNoOtherOut) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run a peer as another user";
    }
    const struct {
        size_t slots;
        bool seatedBefore;  // the one who joins has a seat already
        const char* what;
    } cases[] = {
        {32, false, "one user's share leaves room"},
        {3, false, "every slot taken: one of that user's waiting goes"},
        {3, true, "a user with a seat joins again"},
    };
    for (const auto& c : cases) {
        Host host(65534, 256 * 1024, c.slots);
        ::chmod(host.top.path().c_str(), 0755);
        ::chmod(host.folder.c_str(), 0777);
        ::chmod(host.listener.socketPath().c_str(), 0777);
        std::unique_ptr<SeatEnd> seated;
        if (c.seatedBefore) {
            seated = std::make_unique<SeatEnd>(host.listener.socketPath());
            ASSERT_GT(host.seat(*seated), 0) << c.what;
        }
        const std::string path = host.listener.socketPath();
        int said = -1;
        const pid_t attacker = asNobody([&](int out) { return holdEverySlot(path, out); }, said);
        ASSERT_GT(attacker, 0);
        // Until the host has refused the attacker one more, and a little
        // after, so that it has taken back all it lost.
        platform::Waited told{said, platform::kReadable, 0};
        bool attacking = false;
        std::vector<SeatEvent> events;
        const auto giveUp = SeatClock::now() + std::chrono::seconds(10);
        for (auto settled = giveUp; SeatClock::now() < std::min(settled, giveUp);) {
            std::vector<platform::Waited> fds;
            host.listener.pollSet(fds);
            fds.push_back(told);
            platform::waitFor(fds.data(), fds.size(), 10);
            host.listener.service(SeatClock::now(), events);
            if (fds.back().found != 0) {
                char x = 0;
                attacking = ::read(said, &x, 1) == 1;
                told.stream = platform::kNoHandle;
                settled = attacking ? SeatClock::now() + std::chrono::milliseconds(300) : giveUp;
                if (!attacking) {
                    break;  // the attacker is gone
                }
            }
        }
        if (!attacking) {
            int status = 0;
            ::waitpid(attacker, &status, 0);
            ::close(said);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
                GTEST_SKIP() << "cannot become nobody here";
            }
            FAIL() << c.what << ": the attacker never held every slot it could";
        }
        // The join: its own thread, as a seat is its own program.
        std::atomic<bool> done{false};
        bool welcomed = false;
        double took = 0;
        std::thread joiner([&] {
            const auto start = SeatClock::now();
            SeatEnd end(path);
            end.send(helloWith(kCode));
            const std::vector<Frame> frames = readFrames(
                end.fd, end.decoder, [](const auto& f) { return !f.empty(); }, nullptr, 5);
            welcomed = frames.size() == 1 && frames[0].kind == FrameKind::Welcome;
            took = std::chrono::duration<double>(SeatClock::now() - start).count();
            done = true;
        });
        const auto until = SeatClock::now() + std::chrono::seconds(6);
        while (!done && SeatClock::now() < until) {
            std::vector<platform::Waited> fds;
            host.listener.pollSet(fds);
            platform::waitFor(fds.data(), fds.size(), 10);
            host.listener.service(SeatClock::now(), events);
        }
        joiner.join();
        ::kill(attacker, SIGKILL);
        ::waitpid(attacker, nullptr, 0);
        ::close(said);
        EXPECT_TRUE(welcomed) << c.what;
        EXPECT_LT(took, 2.0) << c.what;
    }
}

}  // namespace
