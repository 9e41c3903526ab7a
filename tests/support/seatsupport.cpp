/*
 * Gives seat tests a temporary folder, a client end of a Unix socket, and loops that wait for a
 * condition under a deadline. readFrames blocks on one descriptor and decodes until its predicate
 * holds, while serviceUntil drives a listener and several SeatEnd objects together from a single
 * thread. Both turn their seconds into a fixed point on the steady clock, so repeated waits share
 * one allowance. When time runs out they return what they have, and the caller checks whether it
 * is enough.
 */
#include "support/seatsupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/wait.h"

TempFolder::TempFolder() {
    std::string pattern = "/tmp/murk-seat-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    if (::mkdtemp(&pattern[0]) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload taking an error code reports failure through it, where the other would throw
    // out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int connectSocket(const std::string& path) {
    sockaddr_un address{};
    // A path as long as sun_path is refused too, since the copy below includes the terminating
    // null.
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

int msLeft(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    // Held at zero because poll takes a negative timeout as waiting without limit.
    return left < 0 ? 0 : static_cast<int>(left);
}

std::chrono::steady_clock::time_point after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

std::vector<Frame> readFrames(int fd, FrameDecoder& decoder,
                              const std::function<bool(const std::vector<Frame>&)>& done,
                              bool* ended, double seconds) {
    std::vector<Frame> frames;
    const auto until = after(seconds);
    if (ended != nullptr) {
        *ended = false;
    }
    while (!done(frames)) {
        Frame frame;
        // Frames already buffered are used up before the socket is polled. As `done` is asked
        // after each one, later frames stay in the decoder for a further call with the same
        // decoder.
        const FrameDecoder::Next next = decoder.next(frame);
        if (next == FrameDecoder::Next::Frame) {
            frames.push_back(frame);
            continue;
        }
        if (next == FrameDecoder::Next::Failed) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        // Zero is the deadline and a negative result an error; both leave `ended` false.
        if (::poll(&p, 1, msLeft(until)) <= 0) {
            break;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (ended != nullptr) {
                *ended = true;
            }
            break;
        }
        decoder.feed(buffer, static_cast<size_t>(n));
    }
    return frames;
}

SeatEnd::SeatEnd(const std::string& path) : fd(connectSocket(path)) {}

SeatEnd::~SeatEnd() {
    if (fd >= 0) {
        ::close(fd);
    }
}

void SeatEnd::send(const std::string& bytes) {
    // A host that has refused may have closed already: what it said is read.
    [[maybe_unused]] ssize_t ignored = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void SeatEnd::take() {
    char buffer[65536];
    while (!ended) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) {
            break;
        }
        // Zero means the peer closed, while a negative result, as when nothing is waiting, leaves
        // the end open for the next call.
        if (n == 0) {
            ended = true;
            break;
        }
        decoder.feed(buffer, static_cast<size_t>(n));
    }
    Frame frame;
    // Runs after the close has been noted as well, so frames that came just before it are still
    // kept.
    while (decoder.next(frame) == FrameDecoder::Next::Frame) {
        frames.push_back(frame);
    }
}

bool SeatEnd::has(FrameKind kind) const {
    for (const Frame& frame : frames) {
        if (frame.kind == kind) {
            return true;
        }
    }
    return false;
}

std::vector<SeatEvent> serviceUntil(SeatListener& listener,
                                    const std::function<bool(const std::vector<SeatEvent>&)>& done,
                                    const std::vector<SeatEnd*>& ends, double seconds) {
    std::vector<SeatEvent> events;
    const auto until = after(seconds);
    while (!done(events) && msLeft(until) > 0) {
        std::vector<platform::Waited> fds;
        listener.pollSet(fds);
        for (SeatEnd* end : ends) {
            // An ended socket stays readable, so polling it would cut every wait short. Ends that
            // have stopped reading are left out for the same reason.
            fds.push_back({end->reading && !end->ended ? end->fd : platform::kNoHandle,
                           platform::kReadable, 0});
        }
        int timeout = listener.timeoutMs(SeatClock::now());
        // A negative listener timeout sets no limit of its own, so the time left applies.
        // Otherwise the shorter wins: 5000 from the listener with 2000 left gives 2000.
        timeout = timeout < 0 ? msLeft(until) : std::min(timeout, msLeft(until));
        platform::waitFor(fds.data(), fds.size(), timeout);
        listener.service(SeatClock::now(), events);
        for (SeatEnd* end : ends) {
            if (end->reading) {
                end->take();
            }
        }
    }
    return events;
}
