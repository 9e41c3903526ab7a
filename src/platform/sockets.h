#pragma once

#include <cstddef>
#include <string>

#include "platform/handle.h"
#include "platform/users.h"

// Local sockets, named by a path: a hosted game listens on one in its seat
// folder (folders.h), and the seats on other terminals connect to it. A
// socket is a Handle, waited on with waitFor (wait.h) and written whole with
// writeAll (output.h). Output to a peer that has gone fails as a write; it
// never ends the process.

namespace platform {

// Whether this system gives the seats what they need: local sockets whose
// peer it vouches for.
bool seatsAvailable();

// Whether `path` is short enough to name a local socket.
bool fitsSocketPath(const std::string& path);

// Makes a socket at `path` and listens on it; its accepts never wait. It may
// be reached by its owner alone, or, with `group` >= 0, by the members of
// that group too. kNoHandle when that cannot be done (errno says why); then
// nothing made is left at `path`.
Handle listenAt(const std::string& path, long group);

// A connection waiting at `listening`, its sends and receives never waiting;
// kNoHandle when none waits (or taking it failed).
Handle acceptConnection(Handle listening);

// A connection to the socket at `path`, made once a listener takes it;
// kNoHandle when none does.
Handle connectTo(const std::string& path);

// Whether a process listens at `path`: a connection is tried, without
// waiting for it to be taken, and dropped.
bool listenedAt(const std::string& path);

// The process at the other end of a connection, as the system vouches for
// it, not as the peer says.
struct Peer {
    UserId user = 0;
    GroupId group = 0;
    long long process = 0;
};
bool peerOf(Handle socket, Peer& peer);

// One send of what the socket takes now, without waiting: the bytes taken,
// -1 when none were (errno EAGAIN when it is full, EINTR after a signal) or
// the connection failed.
std::ptrdiff_t sendSome(Handle socket, const void* data, std::size_t size);

// One receive of what has come, without waiting: the bytes read, 0 when the
// peer has closed its end, -1 when nothing has come (errno EAGAIN, EINTR) or
// the connection failed.
std::ptrdiff_t receiveSome(Handle socket, void* buffer, std::size_t size);

void closeSocket(Handle socket);

}  // namespace platform
