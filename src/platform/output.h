#pragma once

#include <cstddef>

#include "platform/handle.h"

// Writing a stream whole: the screen's frames, the terminal given back, the
// records' lines. Each call here is safe in a signal handler, so that the
// handlers that give the terminal back use them too.

namespace platform {

// One step of writing: the bytes taken, 0 when nothing was, -1 when it
// failed (errno says why). The records' tests put calls of their own in its
// place.
using WriteCall = std::ptrdiff_t (*)(Handle stream, const void* data, std::size_t size);
std::ptrdiff_t writeSome(Handle stream, const void* data, std::size_t size);

// Writes every byte, going on after a signal and waiting while a stream left
// non-blocking is full. False when the stream fails or takes nothing (a
// closed terminal, a full disk).
bool writeAll(Handle stream, const void* data, std::size_t size, WriteCall write = writeSome);

// One write of what the stream takes at once, without waiting for room, so
// that a terminal nobody reads (Ctrl-S, a stalled link) cannot keep a signal
// from ending the program.
void writeOnceWithoutWaiting(Handle stream, const void* data, std::size_t size);

// A piece of a write made of several.
struct OutputPiece {
    const char* data;
    std::size_t size;
};

// writeAll for several pieces, in as few system calls as the stream takes:
// one, unless it accepts only part of them. The pieces are used up.
bool writeAllPieces(Handle stream, OutputPiece* pieces, int count);

}  // namespace platform
