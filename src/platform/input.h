#pragma once

#include <cstddef>

#include "platform/handle.h"

namespace platform {

// One read of what a stream has: the bytes read, 0 at its end, -1 when
// nothing came (errno EINTR after a signal, EAGAIN from a stream left
// non-blocking) or the read failed. A keyboard comes as a terminal sends its
// keys: text in the terminal's character set, and the other keys as the
// escape sequences of an xterm (ESC [ 5 ~ for PgUp, ESC [ 1 ; 2 A for
// Shift-Up, ESC [ H for Home, ...); Ctrl-D as 0x04. Where the system hands
// a resize of the window in among the keys, it is noted as a TerminalEvent
// (wakeup.h), not read.
std::ptrdiff_t readInput(Handle stream, void* buffer, std::size_t size);

}  // namespace platform
