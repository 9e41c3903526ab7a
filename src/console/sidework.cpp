#include "console/sidework.h"

#include <algorithm>

int pollWithSideWork(SideWork* side, pollfd* fds, nfds_t count, int timeoutMs) {
    if (side == nullptr) {
        return ::poll(fds, count, timeoutMs);
    }
    SideWork& work = *side;
    if (work.beforeWait) {
        work.beforeWait();
    }
    std::vector<pollfd> all(fds, fds + count);
    if (work.descriptors) {
        work.descriptors(all);
    }
    int timeout = timeoutMs;
    const int due = work.timeoutMs ? work.timeoutMs() : -1;
    if (due >= 0 && (timeout < 0 || due < timeout)) {
        timeout = due;
    }
    const int ready = ::poll(all.data(), all.size(), timeout);
    if (ready < 0) {
        return -1;
    }
    int own = 0;
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = all[i].revents;
        own += fds[i].revents != 0 ? 1 : 0;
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
