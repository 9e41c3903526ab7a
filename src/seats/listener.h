#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/users.h"
#include "platform/wait.h"
#include "seats/wire.h"

using SeatClock = std::chrono::steady_clock;

struct ListenerSettings {
    std::string folder;  // made ready by prepareSeatFolder
    long group = -1;     // the group the game is open to, or -1
    std::string code;    // the join code
    // The socket's name in the folder; empty for a new one made from the
    // code (newSocketName), as a host's is. A fixed name spares the name's
    // slow hash where listeners are opened by the thousand (the fuzz target).
    std::string name;
    // Output a seat may have waiting before it is dropped for a repaint.
    size_t queueBound = 256 * 1024;
    size_t maxConnections = 32;
    // Connections of one user that may wait for an answer at once; seated
    // ones do not count.
    size_t waitingPerUser = 4;
};

// What happened at the seats in one servicing.
struct SeatEvent {
    enum class Type {
        Joined,   // the code was right: `hello`, `uid`
        Keys,     // `keys` typed, as data
        Resized,  // `width`, `height`
        Repaint,  // output was dropped and has drained: send a whole screen
        Left,     // the connection ended: `why`
    };
    Type type = Type::Left;
    int seat = 0;
    Hello hello;
    platform::UserId uid = 0;
    std::string keys;
    int width = 0;
    int height = 0;
    std::string why;
};

// The host's end of the socket: plain, non-blocking, driven by the caller's
// wait. A connection is let in when the system says its peer is the host's own
// user or a member of the game's group, and seated when its hello holds the
// code. A wrong code gets one line and the connection closed; after the
// second wrong code from a user, that user's next attempt is answered only
// after a delay that doubles with each further wrong code. An attempt held
// so whose peer goes is closed at once, unjudged. No user keeps others out:
// a few of a user's connections may wait for an answer at a time, a hello is
// due soon after the connect, and when every slot is taken a newcomer takes
// the slot of a user with more connections waiting than its own. A seat's
// output waits in a bounded queue: past the bound it is dropped, and once
// the seat has read most of what was left (its socket takes bytes again) the
// caller is asked for a whole screen.
class SeatListener {
  public:
    SeatListener() = default;
    ~SeatListener();
    SeatListener(const SeatListener&) = delete;
    SeatListener& operator=(const SeatListener&) = delete;

    // Makes the socket in the folder; false, with one line why, if it cannot.
    bool open(const ListenerSettings& settings, std::string& problem);
    const std::string& socketPath() const { return path_; }

    // Adds the streams to wait on and what for.
    void pollSet(std::vector<platform::Waited>& streams) const;
    // Milliseconds until something held is due (an answer, a timeout), or -1.
    int timeoutMs(SeatClock::time_point now) const;
    // Accepts, reads, writes and answers what is due; appends what happened.
    void service(SeatClock::time_point now, std::vector<SeatEvent>& events);

    // Queues bytes for a seated connection's terminal.
    void sendOutput(int seat, const std::string& bytes);
    // Says bye with a line and closes; no Left event follows.
    void dismiss(int seat, const std::string& line);

    std::vector<int> seats() const;
    size_t queued(int seat) const;
    // The socket of a connection; kNoHandle for none.
    platform::Handle handleOf(int seat) const;

    // The delay before the next attempt of a user with `wrong` wrong codes.
    static SeatClock::duration delayAfter(int wrong);

  private:
    enum class State { AwaitHello, Held, Seated, Closing };
    struct Connection {
        platform::Handle fd = platform::kNoHandle;
        platform::UserId uid = 0;
        platform::GroupId gid = 0;
        State state = State::AwaitHello;
        SeatClock::time_point since;
        FrameDecoder decoder{WireSide::Host};
        Hello hello;
        std::deque<std::string> out;
        size_t outBytes = 0;
        size_t frontWritten = 0;
        bool dropped = false;
        bool toldToWait = false;
    };
    struct Failures {
        int wrong = 0;
        SeatClock::time_point nextAnswer;
        SeatClock::time_point last;
    };

    void accept(SeatClock::time_point now);
    size_t waitingOf(platform::UserId uid) const;
    bool makeRoomFor(platform::UserId uid);
    void read(int id, Connection& c, SeatClock::time_point now, std::vector<SeatEvent>& events);
    bool decode(int id, Connection& c, SeatClock::time_point now, std::vector<SeatEvent>& events);
    void answer(int id, Connection& c, SeatClock::time_point now, std::vector<SeatEvent>& events);
    void queue(Connection& c, std::string frame);
    bool flush(Connection& c);
    void refuse(Connection& c, const std::string& line);
    void closeConnection(int id);

    ListenerSettings settings_;
    std::string path_;
    unsigned long long inode_ = 0;
    platform::Handle fd_ = platform::kNoHandle;
    int nextId_ = 1;
    std::map<int, Connection> connections_;
    std::map<platform::UserId, Failures> failures_;
};
