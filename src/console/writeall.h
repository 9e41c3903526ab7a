#pragma once

#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstddef>

// Writes every byte to `fd`, going on after a signal and waiting while a
// descriptor left non-blocking is full. Async-signal-safe, so the signal
// handlers use it too. Returns false when the descriptor fails or takes
// nothing (a closed terminal, a full disk).
//
// `write` is the call that writes; the game keeps ::write, and the roll's
// tests pass one that fails part-way.
bool writeAll(int fd, const void* data, size_t size,
              ssize_t (*write)(int fd, const void* buffer, size_t size) = ::write);

// One write(2) of what the descriptor takes at once, made non-blocking for
// it, so that a terminal nobody reads (Ctrl-S, a stalled link) cannot keep a
// signal from ending the program. Async-signal-safe.
void writeOnceWithoutWaiting(int fd, const void* data, size_t size);

// The same for several pieces, with as few writev(2) calls as the descriptor
// takes: one, unless it accepts only part of them. The pieces are used up.
bool writeAllParts(int fd, iovec* parts, int count);
