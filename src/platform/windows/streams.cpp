/*
 * Hands out the process's standard input and output handles as Windows holds them.
 */
#include <windows.h>

#include "platform/handle.h"

namespace platform {

Handle standardInput() {
    return ::GetStdHandle(STD_INPUT_HANDLE);
}

Handle standardOutput() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

}  // namespace platform
