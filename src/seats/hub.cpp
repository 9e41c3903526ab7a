/*
 * Runs the host's side of a shared game: each terminal that joins gets a screen model and a
 * keyboard pipe of its own, all serving one table. The table's waits drive it: pending output is
 * sent before a wait, and sockets are served around it, their events changing seats and status
 * lines. What the table prints goes through fanOut_, while publicScreen_ keeps the picture a
 * newcomer starts from. The fan-out and the seat input hold raw pointers into a Seat, so they must
 * be told whenever its screen or keyboard is replaced. A few static arrays let an ending in a
 * signal handler tell the seats without touching the hub.
 */
#include "seats/hub.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "console/console.h"
#include "console/keyboardbuffer.h"
#include "console/session.h"
#include "console/sizenotice.h"
#include "console/terminalcaps.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/pipe.h"
#include "platform/signals.h"
#include "platform/sockets.h"
#include "platform/users.h"
#include "platform/wait.h"
#include "seats/joincode.h"
#include "seats/launcher.h"
#include "seats/seatfolder.h"
#include "seats/wire.h"
#include "table/table.h"

namespace {

// A terminal type fit to look up: a name, never a path.
bool plainTerminalName(const std::string& term) {
    if (term.empty()) {
        return false;
    }
    for (char c : term) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '+';
        if (!plain) {
            return false;
        }
    }
    // A slash has already failed the test above; refusing a leading dot also rules out names such
    // as "..".
    return term[0] != '.';
}

// What an ending of the host in a signal handler tells the seats connected:
// a notice and a bye, ready made, for the sockets that hold no part-sent
// frame. Plain data, written outside the handler.
constexpr int kStopSeats = 32;
// The longest notice text, and room for the framing of the notice and of the bye that follows it.
constexpr size_t kStopFramesSize = kMaxNoticeLength + 16;
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
platform::Handle stopSockets[kStopSeats];
// A slot's handle counts only while its flag is set. The handle is written first and the flag
// after it, so a signal in between finds either a complete slot or none.
volatile std::sig_atomic_t stopSocketReady[kStopSeats];
char stopFrames[kStopFramesSize];
size_t stopFramesLength = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void forgetStopSockets() {
    for (int i = 0; i < kStopSeats; ++i) {
        // Clearing the flag is enough; the handle left behind is not read until noteStopSockets
        // has written the slot again.
        stopSocketReady[i] = 0;
    }
}

// May run inside a signal handler, so it uses just the arrays prepared beforehand. A send that
// fails or is cut short is not tried again, as the process is ending.
void tellSeatsOfStop() {
    for (int i = 0; i < kStopSeats; ++i) {
        if (stopSocketReady[i] != 0) {
            [[maybe_unused]] const std::ptrdiff_t ignored =
                platform::sendSome(stopSockets[i], stopFrames, stopFramesLength);
        }
    }
}

TerminalCaps capsOf(const std::string& term) {
    // A name that is not fit to look up leaves these in place, and the terminal is treated as
    // xterm-like.
    TerminalCaps caps = xtermLikeCaps();
    if (plainTerminalName(term)) {
        readTerminalCaps(term.c_str(), caps);
    }
    return caps;
}

}  // namespace

SeatHub::SeatHub(Table& table)
    : table_(table),
      console_(table.console()),
      publicScreen_(ScreenMode::Model, &publicSink_, Charset::Utf8) {}

// Everything that can fail comes before opened_ is set. After that the table's hooks go in and the
// destructor has them to undo; a false return leaves the table without hooks and the reason in
// problem.
bool SeatHub::open(const HostSettings& settings, std::string& problem) {
    const FolderPlace place = placeFromEnvironment();
    const platform::UserId uid = platform::processUser();
    // -1 stands for no group, and is passed on as such to the folder and the listener.
    long group = -1;
    if (!settings.group.empty()) {
        platform::GroupId gid = 0;
        if (!groupByName(settings.group, gid, problem)) {
            return false;
        }
        group = static_cast<long>(gid);
    }
    const std::string folder = seatFolderPath(place, uid, group);
    if (!prepareSeatFolder(folder, uid, group, problem)) {
        return false;
    }
    // What hosts before this one left behind, where they could not help it.
    clearStaleSockets(place, uid);
    launcher_ = launcherCommand();
    code_ = newJoinCode();
    if (code_.empty()) {
        problem = "the system's random source gave no join code";
        return false;
    }
    ListenerSettings listening;
    listening.folder = folder;
    listening.group = group;
    listening.code = code_;
    if (!listener_.open(listening, problem)) {
        return false;
    }
    opened_ = true;
    // The host takes entry 0, so an index in this list is a seat's place: the first player to join
    // from another terminal gets place 1.
    registration_.push_back(kHostSeat);
    hostUser_ = printableLine(userName(uid), 32);

    ScreenBuffer& host = console_.screen();
    // Kept so that updateStatus can tell whether the host's screen has been cleared since, and
    // stop showing who has joined.
    titleClears_ = host.clears();
    publicScreen_.setColours(host.attribute());
    publicScreen_.setClassic(host.classic());
    fanOut_.setScreen(kHostSeat, &host);
    fanOut_.setPublicScreen(&publicScreen_);
    table_.showOn(&fanOut_);

    SideWork work;
    // What the table printed goes out before it sleeps; otherwise a question could sit in a buffer
    // while its player is being waited for.
    work.beforeWait = [this] { flushSeats(); };
    work.descriptors = [this](std::vector<platform::Waited>& streams) {
        listener_.pollSet(streams);
    };
    work.serve = [this](const platform::Waited* streams, size_t count) { serve(streams, count); };
    work.timeoutMs = [this] { return listener_.timeoutMs(SeatClock::now()); };
    table_.setSideWork(std::move(work));

    SeatingHooks hooks;
    hooks.registrationSeats = [this] { return static_cast<int>(registration_.size()); };
    hooks.registrationSeat = [this](int index) {
        return index >= 0 && static_cast<size_t>(index) < registration_.size()
                   ? registration_[static_cast<size_t>(index)]
                   : kHostSeat;
    };
    // The count includes the host. With just the host listed, a count of 3 makes two seats, with
    // places 1 and 2. Each has a screen and a keyboard before anyone connects, so the table can
    // print to it and ask it.
    hooks.makeRegistrationSeats = [this](int count) {
        // Seats of a game taken up, empty until their players join again.
        while (static_cast<int>(registration_.size()) < count) {
            const int number = nextSeat_++;
            Seat& seat = seats_[number];
            seat.plays = true;
            Hello usual;
            newScreen(seat, usual, publicScreen_);
            fanOut_.setScreen(number, seat.screen.get());
            table_.seatInput().setKeyboard(number, seat.keyboard.get());
            registration_.push_back(number);
            seat.place = static_cast<int>(registration_.size()) - 1;
            seat.restored = true;
            restoreUser(seat);
        }
        updateStatus();
    };
    hooks.registrationEnded = [this] {
        // From here on a newcomer watches, unless there is an absent player's seat to take back.
        registrationOpen_ = false;
        for (auto& [number, seat] : seats_) {
            bool hasPlayers = false;
            for (int player = 1; player <= 6; ++player) {
                hasPlayers = hasPlayers || (table_.seating().seatOf(player) == number);
            }
            // A seat without players becomes a watcher's. This has to come before restoreHanding,
            // which moves players to the host: their old seat would then look empty and lose
            // plays.
            seat.plays = seat.plays && hasPlayers;
        }
        restoreHanding();
    };
    hooks.joinLine = [this] { return "Others join with: " + launcher_ + " --join " + code_; };
    hooks.seatName = [this](int number) {
        const auto it = seats_.find(number);
        if (it == seats_.end()) {
            return std::string("the host's terminal");
        }
        const std::string user = printableLine(it->second.user, 32);
        return "seat " + std::to_string(number) + (user.empty() ? "" : ", " + user + "'s terminal");
    };
    table_.seating().setHooks(std::move(hooks));
    armStopNotice();
    table_.seatInput().setWait([this](int seat) { waitFor(seat); });
    table_.seatInput().setEchoElsewhere(
        [this](int seat, const std::string& line) { echoElsewhere(seat, line); });
    return true;
}

// The table stays when the hub goes, and its hooks capture this, so they are cleared before
// anything is destroyed. Then the last output is flushed and the seats dismissed, and the table
// stops printing to fanOut_ before the seats are closed.
SeatHub::~SeatHub() {
    if (!opened_) {
        return;
    }
    platform::removeEndingStep(tellSeatsOfStop);
    forgetStopSockets();
    table_.setSideWork(SideWork());
    table_.seatInput().clear();
    table_.seating().clear();
    std::cout.flush();
    flushSeats();
    std::vector<int> dismissed;
    for (auto& [number, seat] : seats_) {
        if (seat.connection >= 0) {
            listener_.dismiss(seat.connection, "The game is over.");
            dismissed.push_back(seat.connection);
        }
    }
    const auto owed = [&] {
        for (int connection : dismissed) {
            if (listener_.queued(connection) > 0) {
                return true;
            }
        }
        return false;
    };
    // What the seats are still owed leaves, for a moment at most.
    const SeatClock::time_point end = SeatClock::now() + std::chrono::seconds(2);
    std::vector<SeatEvent> events;
    // Stops as soon as nothing is queued, or after two seconds, so that a terminal that takes no
    // bytes cannot hold up the host's exit.
    while (owed() && SeatClock::now() < end) {
        std::vector<platform::Waited> streams;
        listener_.pollSet(streams);
        platform::waitFor(streams.data(), streams.size(), 50);
        events.clear();
        // The events go unhandled; these turns are just for sending.
        listener_.service(SeatClock::now(), events);
    }
    table_.showOn(nullptr);
    for (auto& [number, seat] : seats_) {
        closeSeat(seat);
    }
}

// Can be called again on the same seat, since each handle is reset once closed. The keyboard goes
// first because it reads from keysIn. The screen is left alone.
void SeatHub::closeSeat(Seat& seat) {
    seat.keyboard.reset();
    for (platform::Handle* end : {&seat.keysIn, &seat.keysOut}) {
        if (*end != platform::kNoHandle) {
            platform::closePipeEnd(*end);
            *end = platform::kNoHandle;
        }
    }
}

void SeatHub::sized(Seat& seat, TerminalSize size) {
    seat.size = size;
    if (seat.screen != nullptr) {
        seat.screen->resize(size.width, size.height);
    }
    // playsSmall is set by a RETURN at the notice, and from then on no size brings the notice
    // back.
    const bool small = !bigEnough(size) && !seat.playsSmall;
    // Sent counts just while the notice stays up. A terminal made large and then small again has
    // noticeUp false in between, so the notice is sent anew.
    seat.noticeSent = seat.noticeSent && small && seat.noticeUp;
    seat.noticeUp = small;
}

// Fits the seat out for the terminal that hello describes, starting from the picture in from. The
// old screen and keyboard do not survive this, so the caller must pass the new screen to fanOut_
// and, for a player, the new keyboard to the seat input.
void SeatHub::newScreen(Seat& seat, const Hello& hello, ScreenBuffer& from) {
    seat.charset = hello.utf8 ? Charset::Utf8 : Charset::Ascii;
    seat.caps = capsOf(hello.term);
    auto screen = std::make_unique<ScreenBuffer>(ScreenMode::Model, &seat.outbox, seat.charset);
    screen->setCapabilities(seat.caps);
    screen->copyPicture(from);
    seat.outbox.clear();
    // The old keyboard was given a pointer to the old screen, so it goes before that screen is
    // replaced.
    closeSeat(seat);
    seat.screen = std::move(screen);
    seat.noticeSent = false;
    sized(seat, TerminalSize{hello.width, hello.height});
    // Without a pipe the seat is left with a screen and no keyboard.
    if (platform::makePipe(seat.keysIn, seat.keysOut)) {
        seat.keyboard = std::make_unique<KeyboardBuffer>(seat.keysIn, seat.screen.get(), true);
    }
}

// Sends each seat what has gathered for it. The stop slots are empty meanwhile, because a frame
// may be half written, and a notice from a signal handler would land in the middle of it.
void SeatHub::flushSeats() {
    forgetStopSockets();
    std::cout.flush();
    // Before the screens are flushed, so that a changed status line goes out with the same output.
    updateStatus();
    console_.screen().flushPending();
    publicScreen_.flushPending();
    // No terminal is behind the public screen. Its picture is what matters, and its output is
    // thrown away so that it does not pile up.
    publicSink_.clear();
    for (auto& [number, seat] : seats_) {
        if (seat.screen == nullptr) {
            continue;
        }
        seat.screen->flushPending();
        if (seat.noticeUp) {
            // The game's output must not paint over the notice. The screen model has taken it in
            // already, so dropping the bytes does not lose the picture.
            seat.outbox.clear();
            if (seat.connection >= 0 && !seat.noticeSent) {
                seat.noticeSent = true;
                listener_.sendOutput(seat.connection, sizeNoticeScreen(seat.size));
            }
            continue;
        }
        if (seat.connection >= 0 && !seat.outbox.empty()) {
            listener_.sendOutput(seat.connection, seat.outbox);
        }
        // Emptied for an absent seat too: the picture stays in its screen, and newScreen starts
        // from that when the player is back.
        seat.outbox.clear();
    }
    noteStopSockets();
}

// Fills the slots from the front, passing over seats that are away or still have bytes queued. It
// sets flags but clears none, so old slots must be forgotten before the seats or their queues
// change.
void SeatHub::noteStopSockets() {
    int at = 0;
    for (const auto& [number, seat] : seats_) {
        if (seat.connection < 0 || at == kStopSeats) {
            continue;
        }
        const platform::Handle socket = listener_.handleOf(seat.connection);
        if (socket != platform::kNoHandle && listener_.queued(seat.connection) == 0) {
            stopSockets[at] = socket;
            stopSocketReady[at] = 1;
            ++at;
        }
    }
}

void SeatHub::armStopNotice() {
    const std::string line = "The host stopped the game. It can be taken up with: " + launcher_ +
                             " --host (then join again with the new code)";
    const std::string frames = encodeNotice(line) + encodeBye();
    // The length is held to the buffer, so the memcpy cannot run past it.
    stopFramesLength = std::min(frames.size(), kStopFramesSize);
    std::memcpy(stopFrames, frames.data(), stopFramesLength);
    forgetStopSockets();
    // Comes last, when the text and the empty slots are ready, since an ending can run the step
    // from this moment on.
    platform::addEndingStep(tellSeatsOfStop);
}

// The results of the wait are not used: the listener is given the time and reports what happened
// as events. These are gathered first and handled afterwards, so seats do not change while the
// listener is at work.
void SeatHub::serve(const platform::Waited*, size_t) {
    forgetStopSockets();
    std::vector<SeatEvent> events;
    listener_.service(SeatClock::now(), events);
    for (const SeatEvent& event : events) {
        handle(event);
    }
    if (!events.empty()) {
        updateStatus();
        flushSeats();
    }
    // Without events flushSeats did not run, and the slots emptied at the top have to be filled
    // again.
    noteStopSockets();
}

// Events carry the listener's connection number. A seat keeps its own number when its player
// reconnects under another connection, so the two must not be mixed. -1 means that no seat has
// this connection.
int SeatHub::seatOfConnection(int connection) const {
    for (const auto& [number, seat] : seats_) {
        if (seat.connection == connection) {
            return number;
        }
    }
    return -1;
}

void SeatHub::handle(const SeatEvent& event) {
    const int number = seatOfConnection(event.seat);
    switch (event.type) {
        case SeatEvent::Type::Joined:
            joined(event);
            return;
        case SeatEvent::Type::Keys:
            if (number >= 0) {
                keys(number, event.keys);
            }
            return;
        case SeatEvent::Type::Resized:
            if (number >= 0) {
                Seat& seat = seats_[number];
                sized(seat, TerminalSize{event.width, event.height});
            }
            return;
        case SeatEvent::Type::Repaint:
            if (number >= 0) {
                Seat& seat = seats_[number];
                // The size stays as it is; this makes a notice that is up go out once more.
                seat.noticeSent = false;
                sized(seat, seat.size);
            }
            return;
        case SeatEvent::Type::Left:
            if (number >= 0) {
                left(number);
            }
            return;
    }
}

void SeatHub::joined(const SeatEvent& event) {
    // A player seat whose connection ended is taken back by its user.
    if (!event.hello.watch) {
        for (auto& [number, seat] : seats_) {
            // A handed seat is passed over, because its players now belong to the host's terminal.
            if (seat.plays && !seat.handed && seat.connection < 0 &&
                (seat.user.empty() || seat.restored || seat.uid == event.uid)) {
                ScreenBuffer& picture = *seat.screen;
                // Keeps the old screen alive until the return, since newScreen copies from it
                // through the reference above.
                std::unique_ptr<ScreenBuffer> kept = std::move(seat.screen);
                seat.screen = nullptr;
                seat.connection = event.seat;
                seat.uid = event.uid;
                seat.user = userName(event.uid);
                seat.restored = false;
                newScreen(seat, event.hello, picture);
                fanOut_.setScreen(number, seat.screen.get());
                table_.seatInput().setKeyboard(number, seat.keyboard.get());
                // The wait for this seat is over; the next updateStatus takes the waiting line off
                // the screens.
                if (shownWaiting_ == number) {
                    shownWaiting_ = -1;
                }
                recordSeats();
                return;
            }
        }
    }
    bool takenOver = false;
    if (!event.hello.watch) {
        for (const auto& [number, seat] : seats_) {
            // The same user as an absent seat whose players the host took over: the new seat's
            // status line will say so.
            takenOver = takenOver || (seat.handed && seat.connection < 0 && seat.uid == event.uid);
        }
    }
    // Numbers are not reused, so a seat that has gone is not confused with a later one.
    const int number = nextSeat_++;
    Seat& seat = seats_[number];
    seat.connection = event.seat;
    seat.uid = event.uid;
    seat.user = userName(event.uid);
    seat.takenOver = takenOver;
    // The list already holds the host, so the limit of 6 leaves five places for other terminals. A
    // player who comes too late or finds it full watches instead.
    seat.plays = !event.hello.watch && registrationOpen_ && registration_.size() < 6;
    // A newcomer starts from the public picture, not from another seat's screen.
    newScreen(seat, event.hello, publicScreen_);
    fanOut_.setScreen(number, seat.screen.get());
    if (seat.plays) {
        registration_.push_back(number);
        seat.place = static_cast<int>(registration_.size()) - 1;
        table_.seatInput().setKeyboard(number, seat.keyboard.get());
        recordSeats();
    }
}

void SeatHub::recordSeats() {
    std::vector<SeatRecord> records;
    for (const auto& [number, seat] : seats_) {
        // A watcher who was never in the registration list has no place, and is left out.
        if (seat.place <= 0) {
            continue;
        }
        SeatRecord record;
        record.place = seat.place;
        record.userKnown = !seat.user.empty();
        record.uid = seat.uid;
        record.user = printableLine(seat.user, 32);
        record.handed = seat.handed;
        records.push_back(record);
    }
    // The order of seats_ is not relied on: seat numbers and places can drift apart once a seat
    // has gone.
    std::sort(records.begin(), records.end(),
              [](const SeatRecord& a, const SeatRecord& b) { return a.place < b.place; });
    table_.seating().recordSeats(records);
}

// A record holds the place and not the seat number, so seat.place must be set before this is
// called. Without a matching record the seat stays nameless.
void SeatHub::restoreUser(Seat& seat) const {
    for (const SeatRecord& record : table_.seating().journalledSeats()) {
        if (record.place == seat.place && record.userKnown) {
            seat.uid = record.uid;
            seat.user = record.user;
        }
    }
}

void SeatHub::restoreHanding() {
    for (const SeatRecord& record : table_.seating().journalledSeats()) {
        for (auto& [number, seat] : seats_) {
            // Testing the seat's own flag makes a repeated call harmless: its players move to the
            // host once.
            if (seat.place == record.place && record.handed && !seat.handed) {
                seat.handed = true;
                table_.seating().moveSeatPlayers(number, kHostSeat);
                table_.seatInput().setKeyboard(number, nullptr);
            }
        }
    }
}

// Bytes go one of three ways: at the size notice all but a RETURN is ignored, at a seat that is
// not asked they can just move its view, and at the seat asked they go into the pipe its keyboard
// reads.
void SeatHub::keys(int number, const std::string& bytes) {
    Seat& seat = seats_[number];
    // RETURN at the size notice plays at this size.
    if (seat.noticeUp) {
        if (bytes.find_first_of("\r\n") != std::string::npos) {
            seat.playsSmall = true;
            sized(seat, seat.size);
        }
        return;
    }
    // Only the seat asked types.
    if (table_.seating().askedSeat() != number || seat.keysOut == platform::kNoHandle) {
        if (seat.screen != nullptr) {
            // The result is ignored, since H has a meaning at the host's terminal alone.
            idleKeys(seat.idleKeys, *seat.screen, bytes.data(), bytes.size());
        }
        return;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const std::ptrdiff_t n =
            platform::writeSome(seat.keysOut, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            break;  // more typed ahead than a pipe holds: the rest goes
        }
        written += static_cast<size_t>(n);
    }
}

// Both holders of the seat's raw pointers are told before the seat is destroyed. A reference to
// the seat is dead after this call, so the caller must not use it again.
void SeatHub::removeSeat(int number) {
    fanOut_.setScreen(number, nullptr);
    table_.seatInput().setKeyboard(number, nullptr);
    closeSeat(seats_[number]);
    seats_.erase(number);
}

void SeatHub::left(int number) {
    Seat& seat = seats_[number];
    // This is what marks a seat as away for joined, waitFor and updateStatus.
    seat.connection = -1;
    if (!seat.plays) {
        removeSeat(number);  // a watcher that goes leaves nothing to wait for
        return;
    }
    // A seat that goes before its turn to register is not waited for.
    if (registrationOpen_) {
        // Before registration every seat may go; during it, those after the
        // one registering.
        size_t from = 0;
        // Negative while nobody registers, and then from stays 0. With the list host, 2, 3 and
        // seat 2 registering, from becomes 2, so seat 3 can be struck out and seat 2 cannot.
        const int registering = table_.seating().registeringSeat();
        if (registering >= 0) {
            while (from < registration_.size() && registration_[from] != registering) {
                ++from;
            }
            ++from;
        }
        for (size_t at = from; at < registration_.size(); ++at) {
            if (registration_[at] == number) {
                registration_.erase(registration_.begin() + static_cast<long>(at));
                removeSeat(number);
                for (auto& [later, kept] : seats_) {
                    // A place is an index into registration_, so the seats behind the gap move up:
                    // when place 1 goes, place 2 becomes 1.
                    kept.place -= kept.place > static_cast<int>(at) ? 1 : 0;
                }
                recordSeats();
                return;
            }
        }
    }
    // The seat's screen goes on being kept, for the repaint when it is back.
}

// For an absent user without a name at seat 3 this gives " Away: a player (seat 3): " and then the
// join command with its code, so that the host can pass it on.
std::string SeatHub::waitingLine(int number, bool waited) const {
    const auto it = seats_.find(number);
    const std::string who = it != seats_.end() && !it->second.user.empty()
                                ? printableLine(it->second.user, 32)
                                : "a player";
    return (waited ? " Waiting for " : " Away: ") + who + " (seat " + std::to_string(number) +
           (waited ? ") to come back" : ")") + ": " + launcher_ + " --join " + code_;
}

std::string SeatHub::seatIdentity(int number, const Seat& seat) const {
    // Comes before the watcher's line, which would not tell this user why the seat no longer
    // plays.
    if (seat.takenOver) {
        return " Your players were taken over at the host's terminal; you are watching";
    }
    if (!seat.plays) {
        return " Watching " + hostUser_ + "'s game";
    }
    std::string line = " Seat " + std::to_string(number);
    const std::vector<int> players = table_.seating().playersAt(number);
    for (size_t i = 0; i < players.size(); ++i) {
        // Three players read ": A, B and C": a colon before the first, " and " before the last,
        // commas between.
        line += i == 0 ? ": " : (i + 1 == players.size() ? " and " : ", ");
        line += printableLine(table_.seating().nameOf(players[i]), 32);
    }
    return line;
}

// The argument is a seat number. The result is empty when nobody is asked or when this very seat
// is; otherwise it names the player asked if there is a name, else says that the seat registers,
// else gives just the seat.
std::string SeatHub::waitedFor(int place) const {
    const Seating& seating = table_.seating();
    const int asked = seating.askedSeat();
    if (asked < 0 || asked == place) {
        return std::string();
    }
    const std::string where =
        asked == kHostSeat ? "the host's terminal" : "seat " + std::to_string(asked);
    const std::string name = printableLine(seating.nameOf(seating.askedPlayer()), 32);
    if (seating.askedPlayer() != kNobody && !name.empty()) {
        return "Waiting for " + name + " at " + where;
    }
    if (seating.registeringSeat() == asked) {
        return "Waiting for the players at " + where + " to register";
    }
    return "Waiting for " + where;
}

std::string SeatHub::joinedLine() const {
    std::string line;
    for (const auto& [number, seat] : seats_) {
        if (seat.connection < 0) {
            continue;
        }
        line += (line.empty() ? "        Joined: " : ", ") + ("seat " + std::to_string(number));
        const std::string user = printableLine(seat.user, 32);
        line += " (" + (user.empty() ? std::string("a player") : user) +
                (seat.plays ? ")" : ", watching)");
    }
    return line;
}

// Sets the status lines but leaves the sending to a flush. On the host's line a seat being waited
// for outranks one that is merely away, and that outranks the ordinary wait for a connected
// player.
void SeatHub::updateStatus() {
    const std::string waiting = shownWaiting_ >= 0 ? waitingLine(shownWaiting_) : std::string();
    // The host is told of a seat that is away before its turn comes, so
    // that the code to come back with is in view.
    std::string away;
    for (const auto& [number, seat] : seats_) {
        if (seat.plays && !seat.handed && seat.connection < 0) {
            away = waitingLine(number, false);
            break;
        }
    }
    ScreenBuffer& host = console_.screen();
    const std::string hostWaits = waitedFor(kHostSeat);
    if (!waiting.empty()) {
        host.setStatusLine(waiting + ". H: play here");
    } else if (!away.empty()) {
        host.setStatusLine(away);
    } else {
        host.setStatusLine(hostWaits.empty() ? std::string() : " " + hostWaits);
    }
    // A differing count means the opening screen has gone, and the note is not touched after that.
    if (host.clears() == titleClears_) {
        host.setNote(joinedLine());
    }
    for (auto& [number, seat] : seats_) {
        if (seat.screen == nullptr) {
            continue;
        }
        // The seat waited for is not told to wait for itself.
        if (number == shownWaiting_) {
            seat.screen->setStatusLine(std::string());
            continue;
        }
        if (!waiting.empty()) {
            seat.screen->setStatusLine(waiting);
            continue;
        }
        // Which seat this is, and whom the game waits for when that is
        // another: both where the row holds them, else the wait alone. A
        // seat whose players were taken over is told that and only that.
        const std::string identity = seatIdentity(number, seat);
        const std::string waits = seat.takenOver ? std::string() : waitedFor(number);
        const std::string both = waits.empty() ? identity : identity + ". " + waits;
        // Counts bytes. At a width of 80, an identity of 50 and a wait of 30 come to 82 with the
        // ". " between them, so the wait is shown alone. The max keeps a negative width from
        // turning into a huge size_t.
        const bool fits = both.size() <= static_cast<size_t>(std::max(seat.size.width, 1));
        seat.screen->setStatusLine(fits || waits.empty() ? both : " " + waits);
    }
}

// Gives a seat's players, and the question now open, to the host's terminal. The seat stays in
// seats_ marked as handed, so a user who comes back gets a new seat instead of this one.
void SeatHub::handToHost(int number) {
    Seat& seat = seats_[number];
    seat.handed = true;
    Seating& seating = table_.seating();
    seating.moveSeatPlayers(number, kHostSeat);
    if (seating.registeringSeat() == number) {
        seating.setRegisteringSeat(kHostSeat);
    }
    // Replaced and not erased, so that the seats behind it keep their places.
    for (int& registering : registration_) {
        if (registering == number) {
            registering = kHostSeat;
        }
    }
    table_.seatInput().setKeyboard(number, nullptr);
    seating.setAskedSeat(kHostSeat, seating.askedPlayer());
    // Has to come before updateStatus, which would otherwise put the waiting line up again.
    shownWaiting_ = -1;
    recordSeats();
    updateStatus();
    flushSeats();
}

// One wait and not a loop: it returns after whatever woke it, so the caller has to see for itself
// whether the seat has answered. A number without a seat returns at once.
void SeatHub::waitFor(int number) {
    const auto it = seats_.find(number);
    if (it == seats_.end()) {
        return;
    }
    // Taken before the wait, because the side work run there can change seats_ and leave the
    // iterator dangling.
    const bool absent = it->second.connection < 0;
    if (absent && shownWaiting_ != number) {
        shownWaiting_ = number;
        updateStatus();
    }
    const platform::Handle wake = terminalWakeFd();
    // The host's keyboard moves its view meanwhile, and answers the question
    // of who plays instead of a seat that is away.
    platform::Waited fds[2] = {
        {wake, platform::kReadable, 0},
        {hostKeysEnded_ ? platform::kNoHandle : platform::standardInput(), platform::kReadable, 0}};
    table_.waitWithSideWork(fds, 2, -1);
    if (wake != platform::kNoHandle && (fds[0].found & platform::kReadable) != 0) {
        seeToTerminal();
    }
    if (fds[1].found != 0) {
        char typed[256];
        const std::ptrdiff_t n =
            platform::readInput(platform::standardInput(), typed, sizeof typed);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // Later waits leave the keyboard out; an input at its end would wake each of them at
            // once.
            hostKeysEnded_ = true;  // its end is seen at its own next read
            return;
        }
        const bool h =
            n > 0 && idleKeys(hostIdleKeys_, console_.screen(), typed, static_cast<size_t>(n));
        console_.screen().flushPending();
        // H does nothing when the seat was connected as the wait began, so a player who is there
        // does not lose the turn to a stray key.
        if (h && absent) {
            handToHost(number);
        }
    }
}

// Lets keys move the view while no answer is expected, and returns whether a bare H was among
// them. The editor belongs to the caller and lasts between calls, so an escape sequence split over
// two reads is still followed.
bool SeatHub::idleKeys(LineEditor& editor, ScreenBuffer& screen, const char* keys, size_t count) {
    bool h = false;
    std::string lines;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char key = static_cast<unsigned char>(keys[i]);
        // Read before the key is fed. The last byte of ESC [ H ends the sequence, so the editor
        // may be out of it afterwards, but it was inside before, and that H does not count.
        const bool inEscape = editor.inEscape();
        if (editor.feed(key, nullptr, lines) == LineEditor::Fed::View) {
            screen.moveView(editor.viewMove());
        } else if (!inEscape && !editor.inEscape() && (key == 'h' || key == 'H')) {
            h = true;
        }
        // Lines typed here answer nothing and are thrown away.
        lines.clear();
    }
    return h;
}

// Repeats a line typed at one seat on the other screens. When the fan-out is not addressing
// everyone the line is not repeated, so an answer to a private question stays where it was typed.
void SeatHub::echoElsewhere(int typedAt, const std::string& line) {
    if (!fanOut_.everyoneAddressed()) {
        return;
    }
    const auto echoOn = [&line](ScreenBuffer* screen) {
        ScreenModel* model = screen != nullptr ? screen->echoModel() : nullptr;
        if (model != nullptr) {
            echoLine(line, *model);
            model->lineEnd();
        }
    };
    for (int place = 0; place < fanOut_.places(); ++place) {
        // The host's own echo shows what it typed and what a computer gave.
        const bool own = place == typedAt || (place == kHostSeat && typedAt < 0);
        // With typedAt 2, seat 2 is passed over and the host gets the line; with a negative
        // typedAt it is the host that is passed over.
        if (!own) {
            echoOn(fanOut_.screen(place));
        }
    }
    // The public picture gets it as well, so that a later newcomer finds the answer along with the
    // question.
    echoOn(&publicScreen_);
}
