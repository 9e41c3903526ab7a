/*
 * Makes a pipe with its flags set in the same call, leaving both handles untouched when that
 * fails.
 */
#include "platform/pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool makePipe(Handle& readEnd, Handle& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

void closePipeEnd(Handle end) {
    ::close(end);
}

}  // namespace platform
