#pragma once

#include <sys/types.h>

#include <functional>

// What a test can see of another thread from /proc, to wait for a condition
// rather than for a fixed time.

// The calling thread's id, as /proc/self/task names it.
pid_t threadId();

// Whether the thread of this process sleeps in poll(2) or ppoll(2): a stream
// buffer waiting for its descriptor.
bool blockedInPoll(pid_t tid);

// How often the thread has given up the processor of its own accord; it grows
// by one each time the thread goes to sleep again.
long voluntarySwitches(pid_t tid);

// Bytes waiting to be read on a descriptor (FIONREAD).
int bytesWaiting(int fd);

// Checks `condition` every millisecond until it holds; false when it still
// does not after `seconds`.
bool waitUntil(const std::function<bool()>& condition, double seconds = 30);
