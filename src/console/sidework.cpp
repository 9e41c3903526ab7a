/*
 * Waits once on the caller's streams and the side work's together, serves the side work, and
 * reports only on the caller's.
 */
#include "console/sidework.h"

#include <algorithm>

int pollWithSideWork(SideWork* side, platform::Waited* streams, size_t count, int timeoutMs) {
    if (side == nullptr) {
        return platform::waitFor(streams, count, timeoutMs);
    }
    SideWork& work = *side;
    if (work.beforeWait) {
        work.beforeWait();
    }
    // The caller's streams come first, so entries below `count` are theirs and the rest go to
    // `serve`.
    std::vector<platform::Waited> all(streams, streams + count);
    if (work.descriptors) {
        work.descriptors(all);
    }
    // The sooner limit wins: a wait without end (-1) with something due in 200 ms lasts 200 ms.
    int timeout = timeoutMs;
    const int due = work.timeoutMs ? work.timeoutMs() : -1;
    if (due >= 0 && (timeout < 0 || due < timeout)) {
        timeout = due;
    }
    const int ready = platform::waitFor(all.data(), all.size(), timeout);
    if (ready < 0) {
        // `found` and `serve` are left alone here.
        return -1;
    }
    int own = 0;
    for (size_t i = 0; i < count; ++i) {
        streams[i].found = all[i].found;
        own += streams[i].found != 0 ? 1 : 0;
    }
    if (work.serve) {
        work.serve(all.data() + count, all.size() - count);
    }
    return own;
}

void doSideWorkNow(SideWork* work) {
    if (work != nullptr) {
        pollWithSideWork(work, nullptr, 0, 0);
    }
}
