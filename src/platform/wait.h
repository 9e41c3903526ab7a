#pragma once

#include <cstddef>

#include "platform/handle.h"

// Waiting on several streams at once: a keyboard, the wake-up of the signals
// (wakeup.h), the other terminals' sockets.

namespace platform {

// What a wait is for, and what it found.
enum : unsigned {
    kReadable = 1u,  // a read gets bytes (or, from some streams, their end)
    kWritable = 2u,  // there is room for output
    kHungUp = 4u,    // the other end has gone: a read gets what is left, then the end
    kFailed = 8u,    // the stream cannot be waited on (not open, or an error)
};

struct Waited {
    Handle stream = kNoHandle;  // kNoHandle: left out of the wait, found stays 0
    unsigned wanted = 0;        // kReadable, kWritable or both
    unsigned found = 0;         // set by the wait; kHungUp and kFailed come
                                // whether wanted or not
};

// Waits until one of `items` is ready, for at most `timeoutMs` milliseconds
// (-1: for as long as it takes, 0: not at all). Returns how many are ready,
// 0 after the timeout, -1 when a signal came (errno EINTR) or the wait
// failed.
int waitFor(Waited* items, std::size_t count, int timeoutMs);

// Whether `stream` has input now (or its end), without waiting.
bool inputReady(Handle stream);

}  // namespace platform
