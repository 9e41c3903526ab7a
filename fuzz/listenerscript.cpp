/*
 * Turns a byte string into a run of client and host actions against a SeatListener, then checks
 * the listener's state after each one. After two bytes of settings, each step takes an opcode
 * byte: the low three bits choose the action and the high five are its argument. The test's ends
 * of the connections live in a list that later steps pick from. Each action is followed by one
 * servicing, the checks, and then a read on the ends that are still reading.
 */
#include "listenerscript.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/wait.h"
#include "seats/listener.h"
#include "support/seatsupport.h"

namespace {

const char* const kCode = "K7QX2M";
// More than the eight slots maxConnections can reach, so that ends can outnumber slots.
constexpr size_t kMostEnds = 12;

struct Script {
    const uint8_t* at;
    const uint8_t* end;
    bool more() const { return at < end; }
    // Zeros follow the last byte, so a script cut short in the middle of a step still decodes.
    unsigned next() { return at < end ? *at++ : 0; }
};

std::string helloFor(bool right, bool watch) {
    Hello hello;
    hello.code = right ? kCode : "222222";
    hello.watch = watch;
    hello.term = "xterm";
    return encodeHello(hello);
}

void check(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// One folder serves the whole process. The pattern is a writable array because mkdtemp fills in
// its X's in place.
std::string folderOnce() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/murk-fuzz-seats-XXXXXX";
        check(::mkdtemp(pattern) != nullptr);
        folder = pattern;
    }
    return folder;
}

}  // namespace

void runListenerScript(const uint8_t* data, size_t size) {
    Script script{data, data + size};
    ListenerSettings settings;
    settings.folder = folderOnce();
    settings.code = kCode;
    settings.name = "game-fuzz";
    const unsigned sizes = script.next();
    // Gives 1 to 8 slots, 1 to 4 waiting per user and a bound of 64 to 65344 bytes. A first byte
    // of 26 means 3 slots and 4 waiting.
    settings.maxConnections = 1 + (sizes & 7);
    settings.waitingPerUser = 1 + ((sizes >> 3) & 3);
    settings.queueBound = 64 + script.next() * 256;
    SeatListener listener;
    std::string problem;
    check(listener.open(settings, problem));

    std::vector<std::unique_ptr<SeatEnd>> ends;
    // Read from the real clock once; after that only the clock step moves it, so timeouts don't
    // depend on how fast the run goes.
    SeatClock::time_point now = SeatClock::now();
    std::vector<SeatEvent> events;
    while (script.more()) {
        const unsigned op = script.next();
        const unsigned arg = op >> 3;
        // Null until the first connection, hence the tests in the steps below.
        SeatEnd* end = ends.empty() ? nullptr : ends[(arg & 15) % ends.size()].get();
        switch (op & 7) {
            case 0:
                // Once the list is full, a new connection can only take the place of an end that
                // has ended.
                if (ends.size() < kMostEnds) {
                    ends.push_back(std::make_unique<SeatEnd>(listener.socketPath()));
                } else if (end->ended) {
                    ends[(arg & 15) % ends.size()] =
                        std::make_unique<SeatEnd>(listener.socketPath());
                }
                break;
            case 1:
                if (end != nullptr) {
                    end->send(helloFor((arg & 16) != 0, (arg & 8) != 0));
                }
                break;
            case 2: {
                // Any bytes, frames made by hand and the sizes in them too.
                std::string bytes;
                // The bytes are used up even when there is no end to send them, so the steps after
                // them decode the same.
                for (unsigned n = script.next(); n > 0 && script.more(); --n) {
                    bytes += static_cast<char>(script.next());
                }
                if (end != nullptr) {
                    end->send(bytes);
                }
                break;
            }
            case 3:
                if (end != nullptr) {
                    ::close(end->fd);
                    // With -1 in place, a later close cannot hit a descriptor number that has been
                    // reused since.
                    end->fd = -1;
                    end->ended = true;
                }
                break;
            case 4:
                // A quarter second at a time, or minutes, past the forgetting
                // of wrong codes.
                now += arg < 24 ? std::chrono::milliseconds(250 * arg)
                                : std::chrono::milliseconds(60000 * (arg - 23));
                break;
            case 5:
                for (int seat : listener.seats()) {
                    // From 25 to 15872 bytes for each seat, so a single call can exceed a small
                    // bound.
                    listener.sendOutput(seat, std::string(arg == 0 ? 25 : arg * 512, 'o'));
                }
                break;
            case 6:
                if (end != nullptr) {
                    // An end that stops reading makes output back up towards the listener's queue,
                    // which the bound check below then tests.
                    end->reading = !end->reading;
                }
                break;
            default: {
                const std::vector<int> seats = listener.seats();
                if (!seats.empty()) {
                    listener.dismiss(seats[arg % seats.size()], arg % 2 != 0 ? "Goodbye." : "");
                }
                break;
            }
        }
        events.clear();
        listener.service(now, events);
        for (const SeatEvent& e : events) {
            check(e.type != SeatEvent::Type::Joined || e.hello.code == kCode);
        }
        std::vector<platform::Waited> fds;
        listener.pollSet(fds);
        check(fds.size() <= 1 + settings.maxConnections);
        for (int seat : listener.seats()) {
            check(listener.queued(seat) <= settings.queueBound);
        }
        // At rest: nothing ready that the servicing left, nothing due.
        check(platform::waitFor(fds.data(), fds.size(), 0) == 0);
        // A timeout of zero would mean work due at once, just after a servicing at this same time.
        check(listener.timeoutMs(now) != 0);
        // Read only after the checks, so that they see the listener as the servicing left it.
        for (const auto& e : ends) {
            if (e->reading) {
                e->take();
            }
        }
    }
}
