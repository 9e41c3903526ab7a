/*
 * Gives the POSIX descriptors of standard input and output as Handles.
 */
#include <unistd.h>

#include "platform/handle.h"

namespace platform {

Handle standardInput() {
    return STDIN_FILENO;
}

Handle standardOutput() {
    return STDOUT_FILENO;
}

}  // namespace platform
