#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/wait.h"

// What every wait for a keyboard does meanwhile: while a game is hosted, the
// other terminals are seen to (their keys, sizes, comings and goings) whichever
// keyboard the game waits for.
struct SideWork {
    // Before each wait: output pending elsewhere leaves.
    std::function<void()> beforeWait;
    // Appends the streams to wait on as well.
    std::function<void(std::vector<platform::Waited>& streams)> descriptors;
    // After the wait, with what the streams appended are ready for.
    std::function<void(const platform::Waited* streams, size_t count)> serve;
    // Milliseconds until something is due, or -1.
    std::function<int()> timeoutMs;
};

// A wait on `streams` and the side work's, which are served before it
// returns; without side work (nullptr), the wait alone. Returns how many of
// `streams` are ready: 0 after the timeout or when only the side work was, -1
// on an error (a signal).
int pollWithSideWork(SideWork* work, platform::Waited* streams, size_t count, int timeoutMs);

// The side work without a wait, for a screen shown while the game goes on
// (an answer given at no pace): the other terminals' output leaves with it,
// and what they sent is taken in. Nothing without side work.
void doSideWorkNow(SideWork* work);
