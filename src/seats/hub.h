#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/fanout.h"
#include "console/lineeditor.h"
#include "console/screenbuffer.h"
#include "console/sidework.h"
#include "console/terminalsize.h"
#include "platform/handle.h"
#include "platform/users.h"
#include "seats/listener.h"

class Console;
class KeyboardBuffer;
class Table;

// What a hosted game is opened with.
struct HostSettings {
    std::string group;  // the name of the group it is open to; empty: none
};

// The host's side of seats on other terminals. A seat is a terminal, with a
// screen of its own (a model, painted for that terminal's size, character
// set and capabilities) and a keyboard of its own; the one the game runs on
// is seat 0. Once opened, the table shows the game's output on every seat
// through a fan-out, every wait for a keyboard sees to the seats, and each
// question is answered from the seat of the player it is put to
// (table/seating.h), so that the game goes on writing screens and reading
// answers as it always did.
//
// A seat that joins while players register registers its own after the
// seats before it; one that joins later, or only to watch, watches. A seat
// whose connection ends is waited for at its next question, and taken back by
// a join from the same user; meanwhile the host may play its players at the
// host's keyboard (H).
class SeatHub {
  public:
    explicit SeatHub(Table& table);
    ~SeatHub();
    SeatHub(const SeatHub&) = delete;
    SeatHub& operator=(const SeatHub&) = delete;

    // Opens the socket and puts the seats in place; false, with one line
    // why, when it cannot.
    bool open(const HostSettings& settings, std::string& problem);
    const std::string& code() const { return code_; }

  private:
    struct Seat {
        int connection = -1;  // the listener's, while connected
        platform::UserId uid = 0;
        std::string user;
        bool plays = false;   // registers players; otherwise watches
        bool handed = false;  // its players were given to the host
        // Joined again after its players were given to the host: watches.
        bool takenOver = false;
        // Its place among the seats that register (1 the first joined), 0
        // for none; as the journal keeps it.
        int place = 0;
        // A seat of a game taken up, not yet joined again: any user may.
        bool restored = false;
        // Too small for the game: the size notice is up (and sent, or not
        // yet), until the terminal grows or RETURN is pressed there.
        bool noticeUp = false;
        bool noticeSent = false;
        bool playsSmall = false;
        TerminalSize size;
        Charset charset = Charset::Utf8;
        TerminalCaps caps;
        std::string outbox;
        std::unique_ptr<ScreenBuffer> screen;
        platform::Handle keysIn = platform::kNoHandle;
        platform::Handle keysOut = platform::kNoHandle;
        std::unique_ptr<KeyboardBuffer> keyboard;
        // Keys typed while another terminal is asked.
        LineEditor idleKeys;
    };

    void flushSeats();
    // Which sockets a stop may tell, now that nothing is part-sent to them.
    void noteStopSockets();
    void serve(const platform::Waited* streams, size_t count);
    void handle(const SeatEvent& event);
    void joined(const SeatEvent& event);
    void keys(int seat, const std::string& bytes);
    void left(int seat);
    // A seat's screen for this terminal, with `from`'s picture on it.
    void newScreen(Seat& seat, const Hello& hello, ScreenBuffer& from);
    void waitFor(int seat);
    // Keys typed at a terminal that is not asked: the view keys move its
    // view over a tall screen, the rest are no answers and go. True when a
    // plain H was among them.
    bool idleKeys(LineEditor& editor, ScreenBuffer& screen, const char* keys, size_t count);
    // The last row's line of every terminal: who is waited for, or away;
    // at a joined seat, which seat it is. The host's title lists the seats
    // joined while it is up.
    void updateStatus();
    // Who sits at a joined seat, as its last row names it.
    std::string seatIdentity(int number, const Seat& seat) const;
    // Whom the game waits for, as a seat not asked is told; empty while the
    // seat is asked or a computer answers.
    std::string waitedFor(int place) const;
    std::string joinedLine() const;
    void echoElsewhere(int typedAt, const std::string& line);
    void handToHost(int seat);
    int seatOfConnection(int connection) const;
    std::string waitingLine(int seat, bool waited = true) const;
    // Readies what a stop of the host (Ctrl-C and the like) says to the
    // seats connected, from a signal handler: that the game can be taken up.
    void armStopNotice();
    void closeSeat(Seat& seat);
    void sized(Seat& seat, TerminalSize size);
    void removeSeat(int seat);
    // Tells the journal who sits where and which seats the host plays.
    void recordSeats();
    // A game taken up: its seats' users, and its players given to the host
    // (once registration has seated them), as its journal has them.
    void restoreUser(Seat& seat) const;
    void restoreHanding();

    Table& table_;
    Console& console_;
    std::string code_;
    std::string launcher_;  // the command the lines shown name
    std::string hostUser_;
    long long titleClears_ = -1;  // the host's clears while its title is up
    SeatListener listener_;
    ScreenFanOut fanOut_;
    // The public screen as a newcomer is to see it: everything not addressed
    // to one seat alone.
    std::string publicSink_;
    ScreenBuffer publicScreen_;
    std::map<int, Seat> seats_;  // from 1, as the players are told them
    int nextSeat_ = 1;
    std::vector<int> registration_;  // the seats that register, 0 first
    bool registrationOpen_ = true;
    int shownWaiting_ = -1;  // the seat the waiting line is up for
    LineEditor hostIdleKeys_;
    bool hostKeysEnded_ = false;
    bool opened_ = false;
};
