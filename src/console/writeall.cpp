/*
 * Carries buffers through system calls that may accept only part of them. The two looping
 * functions step past what was taken and ask mayRetry after a failure; it reads errno, so no other
 * call may come in between. The single-shot writer makes one attempt and ignores its result.
 */
#include "console/writeall.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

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
    // Waits without a time limit; the result is ignored, as the repeated write meets any lasting
    // error itself.
    pollfd request{fd, POLLOUT, 0};
    ::poll(&request, 1, -1);
    return true;
}

}  // namespace

bool writeAll(int fd, const void* data, size_t size,
              ssize_t (*write)(int fd, const void* buffer, size_t size)) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, next, size);
        if (written < 0) {
            if (mayRetry(fd)) {
                continue;
            }
            return false;
        }
        // Nothing would advance on zero, so trying again could loop forever.
        if (written == 0) {
            return false;
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void writeOnceWithoutWaiting(int fd, const void* data, size_t size) {
    // The flags belong to the open file description, which other descriptors may share, so they
    // are put back afterwards.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    [[maybe_unused]] const ssize_t ignored = ::write(fd, data, size);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags);
    }
}

bool writeAllParts(int fd, iovec* parts, int count) {
    while (count > 0 && parts->iov_len == 0) {
        ++parts;
        --count;
    }
    while (count > 0) {
        const ssize_t written = ::writev(fd, parts, count);
        if (written < 0) {
            if (mayRetry(fd)) {
                continue;
            }
            return false;
        }
        size_t done = static_cast<size_t>(written);
        // With pieces of 5 and 10 bytes and 8 written, the first is passed, done falls to 3, and
        // the second keeps its last 7. Empty pieces are passed here too.
        while (count > 0 && done >= parts->iov_len) {
            done -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + done;
            parts->iov_len -= done;
        }
    }
    return true;
}
