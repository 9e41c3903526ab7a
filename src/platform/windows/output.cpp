#include "platform/output.h"

#include <windows.h>

#include <cerrno>

namespace platform {

namespace {

// One WriteFile takes at most this much, so its count fits a DWORD.
constexpr std::size_t kLargestStep = 0x40000000;

DWORD stepOf(std::size_t size) {
    return static_cast<DWORD>(size < kLargestStep ? size : kLargestStep);
}

}  // namespace

// Windows' handles block: a write takes everything or fails, so there is no
// room to wait for.
std::ptrdiff_t writeSome(Handle stream, const void* data, std::size_t size) {
    DWORD written = 0;
    if (!::WriteFile(stream, data, stepOf(size), &written, nullptr)) {
        const DWORD error = ::GetLastError();
        errno = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC
                : error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE      ? EPIPE
                                                                            : EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(written);
}

bool writeAll(Handle stream, const void* data, std::size_t size, WriteCall write) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const std::ptrdiff_t written = write(stream, next, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A console's or a file's write does not wait on a reader; a pipe's can, and
// is written the same, once.
void writeOnceWithoutWaiting(Handle stream, const void* data, std::size_t size) {
    DWORD written = 0;
    ::WriteFile(stream, data, stepOf(size), &written, nullptr);
}

// Windows has no gathering write for these streams: one write for each
// piece.
bool writeAllPieces(Handle stream, OutputPiece* pieces, int count) {
    for (; count > 0; ++pieces, --count) {
        if (pieces->size > 0 && !writeAll(stream, pieces->data, pieces->size)) {
            return false;
        }
        pieces->data += pieces->size;
        pieces->size = 0;
    }
    return true;
}

}  // namespace platform
