#include "seats/listener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/removeonexit.h"
#include "platform/sockets.h"
#include "platform/wait.h"
#include "seats/joincode.h"
#include "seats/seatfolder.h"

namespace {

// A connection that says nothing is let go after this: a hello is a few
// bytes, sent as soon as the seat is connected.
constexpr auto kHelloTime = std::chrono::seconds(3);
// A dismissed seat's last frames may take this long to leave.
constexpr auto kClosingTime = std::chrono::seconds(10);
// Wrong codes are forgotten after this long without one.
constexpr auto kForgetAfter = std::chrono::minutes(10);
constexpr auto kLongestDelay = std::chrono::seconds(32);
// Read at most this much from one seat in one servicing, so that one seat
// cannot keep the host from the others.
constexpr size_t kReadPerService = 16384;
// Connections taken in one servicing: a flood of them cannot keep the host
// from its seats.
constexpr int kAcceptsPerService = 64;

// Room in the socket again: the seat has read most of what it was sent.
bool writable(platform::Handle fd) {
    platform::Waited p{fd, platform::kWritable, 0};
    return platform::waitFor(&p, 1, 0) == 1 && (p.found & platform::kWritable) != 0;
}

// The peer has closed its end (or the connection has failed), though it may
// have left bytes unread.
bool hungUp(platform::Handle fd) {
    platform::Waited p{fd, 0, 0};
    return platform::waitFor(&p, 1, 0) == 1 &&
           (p.found & (platform::kHungUp | platform::kFailed)) != 0;
}

SeatEvent leftEvent(int seat, const std::string& why) {
    SeatEvent e;
    e.type = SeatEvent::Type::Left;
    e.seat = seat;
    e.why = why;
    return e;
}

int toMs(SeatClock::duration d) {
    if (d <= SeatClock::duration::zero()) {
        return 0;
    }
    // Rounded up: a wait of less than a millisecond is not due yet.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::min<long long>(ms + 1, 1 << 30));
}

}  // namespace

SeatClock::duration SeatListener::delayAfter(int wrong) {
    if (wrong < 2) {
        return SeatClock::duration::zero();  // one mistyped code costs nothing
    }
    SeatClock::duration delay = std::chrono::seconds(1);
    // The wait doubles with each further wrong code: 1 s after two, 2 s after three, 4 s after
    // four, and 32 s from the seventh on. Stopping at the cap also keeps a large count from
    // overflowing the duration.
    for (int i = 2; i < wrong && delay < kLongestDelay; ++i) {
        delay *= 2;
    }
    return std::min<SeatClock::duration>(delay, kLongestDelay);
}

SeatListener::~SeatListener() {
    for (auto& [id, c] : connections_) {
        platform::closeSocket(c.fd);
    }
    if (fd_ != platform::kNoHandle) {
        platform::closeSocket(fd_);
        // Only the socket this listener made, not one put in its place.
        platform::FileStatus st;
        if (platform::statusAt(path_, st) && st.inode == inode_) {
            platform::removeFile(path_);
        }
        platform::keepOnExit(path_);
    }
}

bool SeatListener::open(const ListenerSettings& settings, std::string& problem) {
    settings_ = settings;
    const std::string name = settings.name.empty()
                                 ? newSocketName(platform::processUser(), settings.code)
                                 : settings.name;
    if (name.empty()) {
        problem = "the system's random source failed";
        return false;
    }
    path_ = settings.folder + "/" + name;
    if (!platform::fitsSocketPath(path_)) {
        problem = "the socket's path is too long: " + path_;
        return false;
    }
    fd_ = platform::listenAt(path_, settings.group);
    platform::FileStatus st;
    if (fd_ == platform::kNoHandle || !platform::statusAt(path_, st)) {
        problem = path_ + ": " + std::strerror(errno);
        return false;
    }
    inode_ = st.inode;
    // Gone with the host however it ends, a signal or a stop too.
    platform::removeOnExit(path_);
    return true;
}

void SeatListener::pollSet(std::vector<platform::Waited>& streams) const {
    if (fd_ != platform::kNoHandle) {
        streams.push_back({fd_, platform::kReadable, 0});
    }
    for (const auto& [id, c] : connections_) {
        unsigned wanted =
            c.state == State::Held || c.state == State::Closing ? 0u : platform::kReadable;
        if (!c.out.empty() || c.dropped) {
            wanted |= platform::kWritable;
        }
        streams.push_back({c.fd, wanted, 0});
    }
}

int SeatListener::timeoutMs(SeatClock::time_point now) const {
    int timeout = -1;
    for (const auto& [id, c] : connections_) {
        SeatClock::time_point due;
        if (c.state == State::AwaitHello) {
            due = c.since + kHelloTime;
        } else if (c.state == State::Closing) {
            due = c.since + kClosingTime;
        } else if (c.state == State::Held) {
            const auto f = failures_.find(c.uid);
            due = f == failures_.end() ? now : f->second.nextAnswer;
        } else {
            continue;
        }
        const int ms = due <= now ? 0 : toMs(due - now);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    return timeout;
}

void SeatListener::service(SeatClock::time_point now, std::vector<SeatEvent>& events) {
    accept(now);
    std::vector<int> ids;
    for (const auto& [id, c] : connections_) {
        ids.push_back(id);
    }
    // In the order they came, so that held attempts are answered one by one.
    for (int id : ids) {
        auto it = connections_.find(id);
        if (it == connections_.end()) {
            continue;
        }
        Connection& c = it->second;
        if (c.state == State::Held) {
            // Polled for nothing, a held connection still reports its hang-up
            // at once: one whose peer has gone is closed, and its hello is
            // never judged, so that leaving tells nothing of the code. The
            // wrong codes before it still count.
            if (hungUp(c.fd)) {
                closeConnection(id);
                continue;
            }
            answer(id, c, now, events);
            if (connections_.count(id) == 0) {
                continue;
            }
            if (c.state != State::Seated) {
                if (!flush(c)) {
                    closeConnection(id);
                }
                continue;
            }
        }
        if (c.state == State::Closing) {
            // Its last frames go out, or it goes without them.
            if (!flush(c) || c.out.empty() || now - c.since >= kClosingTime) {
                closeConnection(id);
            }
            continue;
        }
        if (!flush(c)) {
            if (c.state == State::Seated) {
                events.push_back(leftEvent(id, "gone"));
            }
            closeConnection(id);
            continue;
        }
        if (c.state == State::Seated && c.dropped && c.out.empty() && writable(c.fd)) {
            c.dropped = false;
            SeatEvent e;
            e.type = SeatEvent::Type::Repaint;
            e.seat = id;
            events.push_back(e);
        }
        read(id, c, now, events);
        it = connections_.find(id);
        if (it == connections_.end()) {
            continue;
        }
        // A hello that has come is taken, however late it is read; one held
        // that came with its seat's leaving goes now.
        if ((it->second.state == State::AwaitHello && now - it->second.since >= kHelloTime) ||
            (it->second.state == State::Held && hungUp(it->second.fd))) {
            closeConnection(id);
        }
    }
}

void SeatListener::accept(SeatClock::time_point now) {
    if (fd_ == platform::kNoHandle) {
        return;
    }
    for (int taken = 0; taken < kAcceptsPerService; ++taken) {
        const platform::Handle fd = platform::acceptConnection(fd_);
        if (fd == platform::kNoHandle) {
            return;
        }
        Connection c;
        c.fd = fd;
        c.since = now;
        platform::Peer peer;
        const bool known = platform::peerOf(fd, peer);
        const bool allowed =
            known &&
            (peer.user == platform::processUser() ||
             (settings_.group >= 0 &&
              userInGroup(peer.user, peer.group, static_cast<platform::GroupId>(settings_.group))));
        if (!allowed) {
            refuse(c, "this game is not open to " + (known ? userName(peer.user) : "you"));
            continue;
        }
        if (waitingOf(peer.user) >= settings_.waitingPerUser) {
            refuse(c, "too many of your connections wait for the host");
            continue;
        }
        if (connections_.size() >= settings_.maxConnections && !makeRoomFor(peer.user)) {
            refuse(c, "this game has no room for another connection");
            continue;
        }
        c.uid = peer.user;
        c.gid = peer.group;
        connections_.emplace(nextId_++, std::move(c));
    }
}

size_t SeatListener::waitingOf(platform::UserId uid) const {
    return static_cast<size_t>(
        std::count_if(connections_.begin(), connections_.end(), [uid](const auto& entry) {
            const Connection& c = entry.second;
            return c.uid == uid && (c.state == State::AwaitHello || c.state == State::Held);
        }));
}

bool SeatListener::makeRoomFor(platform::UserId uid) {
    // The oldest waiting connection of the user with the most waiting, if
    // that user has more waiting than the newcomer's.
    std::map<platform::UserId, size_t> waiting;
    for (const auto& [id, c] : connections_) {
        if (c.state == State::AwaitHello || c.state == State::Held) {
            ++waiting[c.uid];
        }
    }
    const auto most =
        std::max_element(waiting.begin(), waiting.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto found = waiting.find(uid);
    const size_t own = found == waiting.end() ? 0 : found->second;
    if (most == waiting.end() || most->second <= own) {
        return false;
    }
    const platform::UserId fullest = most->first;
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        Connection& c = it->second;
        if (c.uid == fullest && (c.state == State::AwaitHello || c.state == State::Held)) {
            refuse(c, "this game needed the room for another user");
            connections_.erase(it);
            return true;
        }
    }
    return false;
}

void SeatListener::read(int id, Connection& c, SeatClock::time_point now,
                        std::vector<SeatEvent>& events) {
    size_t taken = 0;
    char buffer[4096];
    // Frames held back while a hello waited for its answer come first.
    if (!decode(id, c, now, events)) {
        return;
    }
    while (taken < kReadPerService) {
        const std::ptrdiff_t n = platform::receiveSome(c.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            if (c.state == State::Seated) {
                events.push_back(leftEvent(id, "gone"));
            }
            closeConnection(id);
            return;
        }
        taken += static_cast<size_t>(n);
        c.decoder.feed(buffer, static_cast<size_t>(n));
        if (!decode(id, c, now, events)) {
            return;
        }
    }
}

bool SeatListener::decode(int id, Connection& c, SeatClock::time_point now,
                          std::vector<SeatEvent>& events) {
    Frame frame;
    FrameDecoder::Next next;
    while ((next = c.decoder.next(frame)) == FrameDecoder::Next::Frame) {
        SeatEvent e;
        e.seat = id;
        switch (frame.kind) {
            case FrameKind::Hello:
                c.hello = frame.hello;
                c.state = State::Held;
                // A refusal erases the connection and leaves c dangling, so the test below looks
                // for the id before it reads c.state.
                answer(id, c, now, events);
                // Anything after the hello waits until it is answered.
                if (connections_.count(id) == 0 || c.state != State::Seated) {
                    return false;
                }
                continue;
            case FrameKind::Keys:
                e.type = SeatEvent::Type::Keys;
                e.keys = std::move(frame.bytes);
                break;
            case FrameKind::Resize:
                e.type = SeatEvent::Type::Resized;
                e.width = frame.width;
                e.height = frame.height;
                break;
            default:  // bye
                events.push_back(leftEvent(id, "bye"));
                closeConnection(id);
                return false;
        }
        events.push_back(std::move(e));
    }
    if (next == FrameDecoder::Next::Failed) {
        const bool seated = c.state == State::Seated;
        const std::string why = "bad frame: " + c.decoder.problem();
        // refuse() closes the descriptor but leaves the map entry, which is erased below. The
        // reason was copied out beforehand because the decoder goes with the entry.
        refuse(c, why);
        if (seated) {
            events.push_back(leftEvent(id, why));
        }
        connections_.erase(id);
        return false;
    }
    return true;
}

void SeatListener::answer(int id, Connection& c, SeatClock::time_point now,
                          std::vector<SeatEvent>& events) {
    // Makes an empty record for a user not seen before. All connections of one user share it, so a
    // wrong code on one also delays the others.
    Failures& f = failures_[c.uid];
    if (f.wrong > 0 && now - f.last >= kForgetAfter) {
        f = Failures{};
    }
    // The wait is checked before the code, so even a right code given too early is held. service()
    // calls again on each round until the time has come.
    if (f.wrong > 0 && now < f.nextAnswer) {
        if (!c.toldToWait) {
            c.toldToWait = true;
            // Rounded up, so that 1.2 s is announced as 2 s and not as less than the real wait.
            // toldToWait keeps later rounds from repeating the notice.
            const auto wait = std::chrono::ceil<std::chrono::seconds>(f.nextAnswer - now);
            queue(c, encodeNotice("after wrong codes, the host answers in " +
                                  std::to_string(wait.count()) + " s"));
            flush(c);
        }
        return;  // held until then
    }
    // The code is compared just as it arrived; letters are not upper-cased here.
    if (!sameJoinCode(settings_.code, c.hello.code)) {
        ++f.wrong;
        f.last = now;
        // The count already includes this attempt: the first wrong code sets no delay, the third
        // sets 2 s.
        f.nextAnswer = now + delayAfter(f.wrong);
        refuse(c, "wrong code");
        connections_.erase(id);
        return;
    }
    f = Failures{};
    c.state = State::Seated;
    // Queued before the Joined event is reported, so the welcome goes ahead of any output the
    // caller sends in reply.
    queue(c, encodeWelcome());
    flush(c);
    SeatEvent e;
    e.type = SeatEvent::Type::Joined;
    e.seat = id;
    e.hello = c.hello;
    e.uid = c.uid;
    e.width = c.hello.width;
    e.height = c.hello.height;
    events.push_back(e);
}

void SeatListener::queue(Connection& c, std::string frame) {
    c.outBytes += frame.size();
    c.out.push_back(std::move(frame));
}

bool SeatListener::flush(Connection& c) {
    while (!c.out.empty()) {
        const std::string& front = c.out.front();
        const std::ptrdiff_t n =
            platform::sendSome(c.fd, front.data() + c.frontWritten, front.size() - c.frontWritten);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        c.frontWritten += static_cast<size_t>(n);
        c.outBytes -= static_cast<size_t>(n);
        if (c.frontWritten == front.size()) {
            c.out.pop_front();
            c.frontWritten = 0;
        }
    }
    return true;
}

void SeatListener::sendOutput(int seat, const std::string& bytes) {
    auto it = connections_.find(seat);
    if (it == connections_.end() || it->second.state != State::Seated || bytes.empty()) {
        return;
    }
    Connection& c = it->second;
    if (c.dropped) {
        return;  // a whole screen follows once the seat has caught up
    }
    std::string frames = encodeOutput(bytes);
    // Say the bound is 1000, the front entry has 300 bytes with 100 sent, and another of 400
    // waits: 600 are unsent. A further 500 would make 1100, so the 400 and the new output are
    // discarded and the last 200 of the front stay. Cutting that entry short would leave the
    // seat's decoder in the middle of a frame.
    if (c.outBytes + frames.size() > settings_.queueBound) {
        // A frame begun on the wire is finished; the rest goes.
        while (c.out.size() > (c.frontWritten > 0 ? 1u : 0u)) {
            c.outBytes -= c.out.back().size();
            c.out.pop_back();
        }
        c.dropped = true;
        return;
    }
    queue(c, std::move(frames));
    // The result is not needed: the next service() finds a broken connection and reports it, so
    // callers can send without a seat vanishing under them.
    flush(c);
}

platform::Handle SeatListener::handleOf(int seat) const {
    const auto it = connections_.find(seat);
    return it != connections_.end() ? it->second.fd : platform::kNoHandle;
}

void SeatListener::dismiss(int seat, const std::string& line) {
    auto it = connections_.find(seat);
    if (it == connections_.end()) {
        return;
    }
    Connection& c = it->second;
    if (!line.empty()) {
        queue(c, encodeNotice(line));
    }
    queue(c, encodeBye());
    // From here sendOutput() and sendNotice() ignore the seat, and what was queued before still
    // goes out ahead of the bye. The clock restarts so that service() allows the full time for it.
    c.state = State::Closing;
    c.since = std::chrono::steady_clock::now();
    if (!flush(c) || c.out.empty()) {
        closeConnection(seat);
    }
}

void SeatListener::refuse(Connection& c, const std::string& line) {
    // One try: a refused peer is owed nothing that would make the host wait.
    const std::string frame = encodeRefusal(line);
    [[maybe_unused]] const std::ptrdiff_t ignored =
        platform::sendSome(c.fd, frame.data(), frame.size());
    platform::closeSocket(c.fd);
    c.fd = platform::kNoHandle;
}

void SeatListener::closeConnection(int id) {
    auto it = connections_.find(id);
    if (it != connections_.end()) {
        if (it->second.fd != platform::kNoHandle) {
            platform::closeSocket(it->second.fd);
        }
        connections_.erase(it);
    }
}

std::vector<int> SeatListener::seats() const {
    std::vector<int> ids;
    for (const auto& [id, c] : connections_) {
        if (c.state == State::Seated) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Counts unsent bytes only, without the part of the front entry already written; an unknown seat
// gives 0.
size_t SeatListener::queued(int seat) const {
    const auto it = connections_.find(seat);
    return it == connections_.end() ? 0 : it->second.outBytes;
}
