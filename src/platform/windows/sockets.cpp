#include "platform/sockets.h"

#include <cerrno>

// Seats on other terminals need local sockets whose peer the system vouches
// for, and the folders and groups around them (folders.h, users.h): the
// Windows build has none of them yet. Every call here answers that it cannot
// be done, and the game says so before it tries (seatsAvailable).

namespace platform {

bool seatsAvailable() {
    return false;
}

bool fitsSocketPath(const std::string&) {
    return false;
}

Handle listenAt(const std::string&, long) {
    errno = ENOSYS;
    return kNoHandle;
}

Handle acceptConnection(Handle) {
    errno = ENOSYS;
    return kNoHandle;
}

Handle connectTo(const std::string&) {
    errno = ENOSYS;
    return kNoHandle;
}

bool listenedAt(const std::string&) {
    return false;
}

bool peerOf(Handle, Peer&) {
    return false;
}

std::ptrdiff_t sendSome(Handle, const void*, std::size_t) {
    errno = ENOSYS;
    return -1;
}

std::ptrdiff_t receiveSome(Handle, void*, std::size_t) {
    errno = ENOSYS;
    return -1;
}

void closeSocket(Handle) {}

}  // namespace platform
