/*
 * Reads input with a single read, leaving interrupted calls to the caller.
 */
#include "platform/input.h"

#include <unistd.h>

namespace platform {

std::ptrdiff_t readInput(Handle stream, void* buffer, std::size_t size) {
    return ::read(stream, buffer, size);
}

}  // namespace platform
