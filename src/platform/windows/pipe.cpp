#include "platform/pipe.h"

#include <windows.h>

namespace platform {

// An anonymous pipe, not inherited by other programs. Its reads wait for
// bytes: the waits look at it first (wait.cpp).
bool makePipe(Handle& readEnd, Handle& writeEnd) {
    HANDLE ends[2] = {nullptr, nullptr};
    if (!::CreatePipe(&ends[0], &ends[1], nullptr, 0)) {
        return false;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

void closePipeEnd(Handle end) {
    ::CloseHandle(end);
}

}  // namespace platform
