/*
 * Writes to a descriptor, either until everything is taken or once without waiting. writeAll and
 * writeAllPieces go round again after a partial write and ask mayRetry about a failed one.
 * mayRetry judges by errno, so no other call may come between the failed write and it.
 */
#include "platform/output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// After a failed write: whether it is worth another try, having waited for
// room where a non-blocking descriptor was full.
bool mayRetry(int fd) {
    if (errno == EINTR) {
        return true;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    // Waits without a time limit. The result of poll is not needed, because the next write
    // succeeds or sets an errno of its own.
    pollfd request{fd, POLLOUT, 0};
    ::poll(&request, 1, -1);
    return true;
}

// As many pieces as one writev takes here; more go in turns.
constexpr int kPiecesAtOnce = 16;

}  // namespace

std::ptrdiff_t writeSome(Handle stream, const void* data, std::size_t size) {
    return ::write(stream, data, size);
}

bool writeAll(Handle stream, const void* data, std::size_t size, WriteCall write) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const std::ptrdiff_t written = write(stream, next, size);
        if (written < 0) {
            if (mayRetry(stream)) {
                continue;
            }
            return false;
        }
        // Zero would leave `size` as it was and repeat the loop forever.
        if (written == 0) {
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void writeOnceWithoutWaiting(Handle stream, const void* data, std::size_t size) {
    const int flags = ::fcntl(stream, F_GETFL);
    if (flags >= 0) {
        ::fcntl(stream, F_SETFL, flags | O_NONBLOCK);
    }
    [[maybe_unused]] const ssize_t ignored = ::write(stream, data, size);
    // The flag belongs to the open file, shared with duplicates and with processes that inherited
    // it, so the old flags go back at once.
    if (flags >= 0) {
        ::fcntl(stream, F_SETFL, flags);
    }
}

bool writeAllPieces(Handle stream, OutputPiece* pieces, int count) {
    // With empty pieces gone from the front, a call with nothing to write makes no system call.
    while (count > 0 && pieces->size == 0) {
        ++pieces;
        --count;
    }
    while (count > 0) {
        iovec parts[kPiecesAtOnce];
        const int now = count < kPiecesAtOnce ? count : kPiecesAtOnce;
        for (int i = 0; i < now; ++i) {
            // writev only reads the pieces; its type is shared with readv.
            parts[i].iov_base = const_cast<char*>(pieces[i].data);
            parts[i].iov_len = pieces[i].size;
        }
        const ssize_t written = ::writev(stream, parts, now);
        if (written < 0) {
            if (mayRetry(stream)) {
                continue;
            }
            return false;
        }
        auto done = static_cast<std::size_t>(written);
        // Drops the pieces written whole, empty ones included. With pieces of 5, 0 and 7 bytes and
        // 8 written, the first two go, `done` falls to 3, and the third moves on by 3 with 4 left.
        while (count > 0 && done >= pieces->size) {
            done -= pieces->size;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->data += done;
            pieces->size -= done;
        }
    }
    return true;
}

}  // namespace platform
