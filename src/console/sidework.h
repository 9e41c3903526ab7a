#pragma once

#include <poll.h>

#include <functional>
#include <vector>

// What every wait for a keyboard does meanwhile: while a game is hosted, the
// other terminals are seen to (their keys, sizes, comings and goings) whichever
// keyboard the game waits for.
struct SideWork {
    // Before each wait: output pending elsewhere leaves.
    std::function<void()> beforeWait;
    // Appends the descriptors to wait on as well.
    std::function<void(std::vector<pollfd>& fds)> descriptors;
    // After the wait, with what the descriptors appended are ready for.
    std::function<void(const pollfd* fds, size_t count)> serve;
    // Milliseconds until something is due, or -1.
    std::function<int()> timeoutMs;
};

// poll(2) on `fds` and the side work's descriptors, which are served before
// it returns; without side work (nullptr), poll(2) alone. Returns how many of
// `fds` are ready: 0 after the timeout or when only the side work was, -1 on
// an error (a signal).
int pollWithSideWork(SideWork* work, pollfd* fds, nfds_t count, int timeoutMs);

// The side work without a wait, for a screen shown while the game goes on
// (an answer given at no pace): the other terminals' output leaves with it,
// and what they sent is taken in. Nothing without side work.
void doSideWorkNow(SideWork* work);
