/*
 * Connects processes on one machine through Unix stream sockets named by a path. A server calls
 * listenAt and then acceptConnection, a client calls connectTo, and both then use sendSome and
 * receiveSome, which do not wait. connecting serves both connectTo and listenedAt, which differ in
 * whether the connect may wait.
 */
#include "platform/sockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool seatsAvailable() {
    return true;
}

namespace {

// The address of `path`, which fitsSocketPath has passed.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A socket connecting to `path`, `flags` among its own; `result` is the
// connect's, errno its failure's.
int connecting(const std::string& path, int flags, int& result) {
    if (!fitsSocketPath(path)) {
        return -1;
    }
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd >= 0) {
        // `result` is written only when a socket was made, so callers start it at -1.
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    return fd;
}

// Closes `fd` and removes what it made at `path`, keeping errno.
void undo(int fd, const std::string& path, bool made) {
    const int why = errno;
    ::close(fd);
    if (made) {
        ::unlink(path.c_str());
    }
    errno = why;
}

}  // namespace

bool fitsSocketPath(const std::string& path) {
    // Strictly less, to leave room for the ending null that addressOf copies: the 108 bytes of
    // sun_path on Linux hold a path of 107.
    return path.size() < sizeof(sockaddr_un{}.sun_path);
}

Handle listenAt(const std::string& path, long group) {
    if (!fitsSocketPath(path)) {
        errno = ENAMETOOLONG;
        return kNoHandle;
    }
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return kNoHandle;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Whatever already stood at the path made bind fail and is not ours, so it is not removed.
        undo(fd, path, false);
        return kNoHandle;
    }
    // The folder keeps others out; the socket's own mode says the same.
    const bool ok = (group < 0 || ::chown(path.c_str(), static_cast<uid_t>(-1),
                                          static_cast<gid_t>(group)) == 0) &&
                    ::chmod(path.c_str(), group < 0 ? 0600 : 0660) == 0 && ::listen(fd, 16) == 0;
    // bind has made the entry by now, so a failure removes it as well. listen comes last, so no
    // connection gets in before the group and mode are set.
    if (!ok) {
        undo(fd, path, true);
        return kNoHandle;
    }
    return fd;
}

Handle acceptConnection(Handle listening) {
    // On a socket from listenAt this returns at once, with errno EAGAIN when nobody is waiting.
    const int fd = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return fd < 0 ? kNoHandle : fd;
}

Handle connectTo(const std::string& path) {
    int result = -1;
    const int fd = connecting(path, 0, result);
    if (fd >= 0 && result != 0) {
        ::close(fd);
        return kNoHandle;
    }
    return fd < 0 ? kNoHandle : fd;
}

bool listenedAt(const std::string& path) {
    int result = -1;
    // Without waiting, a listener whose queue is full answers EAGAIN and counts as there, while a
    // socket file left behind by a dead listener gives ECONNREFUSED and does not.
    const int fd = connecting(path, SOCK_NONBLOCK, result);
    if (fd < 0) {
        return false;
    }
    // Not taken yet, but a listener is there.
    const bool there = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return there;
}

bool peerOf(Handle socket, Peer& peer) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel supplies these ids as they stood when the connection was made, so the peer does
    // not have to state them.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    peer.user = credentials.uid;
    peer.group = credentials.gid;
    peer.process = static_cast<long long>(credentials.pid);
    return true;
}

std::ptrdiff_t sendSome(Handle socket, const void* data, std::size_t size) {
    // MSG_DONTWAIT matters for sockets from connectTo, which are blocking; MSG_NOSIGNAL turns a
    // closed peer into EPIPE rather than a SIGPIPE.
    return ::send(socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
}

std::ptrdiff_t receiveSome(Handle socket, void* buffer, std::size_t size) {
    // Zero means the peer has closed its end; -1 with EAGAIN means only that nothing has come yet.
    return ::recv(socket, buffer, size, MSG_DONTWAIT);
}

void closeSocket(Handle socket) {
    ::close(socket);
}

}  // namespace platform
