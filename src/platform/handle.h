#pragma once

// What the system hands out for a stream the game reads or writes (a
// terminal, a pipe, a socket, the wake-up of a wait). The terminal's calls in
// this folder take one; a build for another system gives the type its own
// handles.

namespace platform {

#if defined(_WIN32)
using Handle = void*;  // a HANDLE
constexpr Handle kNoHandle = nullptr;
#else
using Handle = int;  // a file descriptor
constexpr Handle kNoHandle = -1;
#endif

// The game's keyboard and screen as it was started with them: a terminal, a
// pipe or a file each.
Handle standardInput();
Handle standardOutput();

}  // namespace platform
