/*
 * Turns Waited items into poll requests and poll's answers back into found bits. waitFor picks the
 * storage for the requests; pollAll fills them, waits and translates; inputReady is a one-item
 * wait with a zero timeout.
 */
#include "platform/wait.h"

#include <poll.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

// As many streams as a wait takes without allocating.
constexpr std::size_t kWaitedAtOnce = 16;

short pollEvents(unsigned wanted) {
    short events = 0;
    if ((wanted & kReadable) != 0) {
        events |= POLLIN;
    }
    if ((wanted & kWritable) != 0) {
        events |= POLLOUT;
    }
    return events;
}

unsigned foundOf(short revents) {
    unsigned found = 0;
    if ((revents & POLLIN) != 0) {
        found |= kReadable;
    }
    if ((revents & POLLOUT) != 0) {
        found |= kWritable;
    }
    if ((revents & POLLHUP) != 0) {
        found |= kHungUp;
    }
    if ((revents & (POLLERR | POLLNVAL)) != 0) {
        found |= kFailed;
    }
    return found;
}

int pollAll(Waited* items, std::size_t count, int timeoutMs, pollfd* requests) {
    for (std::size_t i = 0; i < count; ++i) {
        // poll passes over a negative descriptor and sets its revents to 0.
        requests[i] = {items[i].stream, pollEvents(items[i].wanted), 0};
    }
    const int ready = ::poll(requests, static_cast<nfds_t>(count), timeoutMs);
    for (std::size_t i = 0; i < count; ++i) {
        // After a timeout or a failure found is cleared, so no bits of an earlier wait remain.
        items[i].found = ready > 0 ? foundOf(requests[i].revents) : 0;
    }
    return ready;
}

}  // namespace

int waitFor(Waited* items, std::size_t count, int timeoutMs) {
    if (count <= kWaitedAtOnce) {
        pollfd requests[kWaitedAtOnce];
        return pollAll(items, count, timeoutMs, requests);
    }
    std::vector<pollfd> requests(count);
    return pollAll(items, count, timeoutMs, requests.data());
}

bool inputReady(Handle stream) {
    Waited item{stream, kReadable, 0};
    int ready;
    // A signal is no answer about the input, so the poll is tried again; another failure gives
    // false.
    do {
        ready = waitFor(&item, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace platform
