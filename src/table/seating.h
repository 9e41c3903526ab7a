#pragma once

#include <functional>
#include <string>
#include <vector>

#include "table/question.h"

// Which terminal each player sits at. A seat is a terminal: kHostSeat is the
// one the game runs on; while a game is hosted (see seats/hub.h) others join
// it, each with a seat number of its own, and the game addresses its output
// and its questions by player, never knowing where a seat is. Without a host
// every player sits at kHostSeat and nothing here changes a screen.
constexpr int kHostSeat = 0;

// What a hosted game's journal keeps of its seats, so that a game taken up
// seats its players as they were: each joined seat by its place in
// registration (1 the first), with the user last seen there and whether its
// players were given to the host's keyboard.
struct SeatRecord {
    int place = 0;
    bool userKnown = false;
    unsigned uid = 0;
    std::string user;
    bool handed = false;
    bool operator==(const SeatRecord& other) const {
        return place == other.place && userKnown == other.userKnown && uid == other.uid &&
               user == other.user && handed == other.handed;
    }
};

// What the host of seats answers for the game; empty functions where no game
// is hosted.
struct SeatingHooks {
    // The seats that register players, the host's first, in join order.
    std::function<int()> registrationSeats;
    std::function<int(int index)> registrationSeat;
    // A game taken up registers as many seats as it did: the missing ones
    // are made, empty, to be joined again.
    std::function<void(int count)> makeRegistrationSeats;
    // Registration is over: from here a new terminal watches.
    std::function<void()> registrationEnded;
    // "Others join with: murk --join CODE".
    std::function<std::string()> joinLine;
    // How a seat is named to the players ("seat 2, ada's terminal").
    std::function<std::string(int seat)> seatName;
};

// The seating of one game, held by its table.
class Seating {
  public:
    void setHooks(SeatingHooks hooks) { hooks_ = std::move(hooks); }
    bool hosting() const;

    // Seats a registered player (1 to 6), under the name registered.
    void seatPlayer(int player, int seat, const std::string& name = std::string());
    int seatOf(int player) const;
    const std::string& nameOf(int player) const;
    // The players at a seat, in the order they registered.
    std::vector<int> playersAt(int seat) const;
    // Whether the player is hosted and sits alone: nobody at the seat's
    // terminal has to look away.
    bool aloneAtSeat(int player) const;
    // Gives every player of `seat` to `to`.
    void moveSeatPlayers(int seat, int to);

    // The seat that registers now, or -1 outside registration: questions put
    // to nobody then go to it, otherwise to the host.
    void setRegisteringSeat(int seat) { registering_ = seat; }
    int registeringSeat() const { return registering_; }
    // The seat whose keyboard answers a question.
    int seatAnswering(const Asked& asked) const;

    // The seat whose keyboard the read in progress waits for (the answers
    // say); keys typed at any other are dropped.
    // -1 while a computer answers. The player asked is kNobody for a
    // question put to whoever is at the seat.
    void setAskedSeat(int seat, int player = kNobody) {
        asked_ = seat;
        askedPlayer_ = player;
    }
    int askedSeat() const { return asked_; }
    int askedPlayer() const { return askedPlayer_; }

    // The seats that register, as the hooks tell (one, the host's, without a
    // host), and the seat of each.
    int registrationSeats() const;
    int registrationSeat(int index) const;
    void makeRegistrationSeats(int count);
    void endRegistration();
    // Empty without a host.
    std::string joinLine() const;
    std::string seatName(int seat) const;

    // The seats as a game taken up had them, from its journal (none for a
    // new game, or one journalled without them).
    void setJournalledSeats(std::vector<SeatRecord> seats) { journalled_ = std::move(seats); }
    const std::vector<SeatRecord>& journalledSeats() const { return journalled_; }
    // Where the host's news of its seats goes: the journal, while it keeps
    // one.
    void setSeatRecorder(std::function<void(const std::vector<SeatRecord>&)> recorder) {
        recorder_ = std::move(recorder);
    }
    void recordSeats(const std::vector<SeatRecord>& seats) const {
        if (recorder_) {
            recorder_(seats);
        }
    }

    // Forgets every seat and hook (the end of a hosted game).
    void clear() { *this = Seating(); }

  private:
    SeatingHooks hooks_;
    std::vector<SeatRecord> journalled_;
    std::function<void(const std::vector<SeatRecord>&)> recorder_;
    int seats_[7] = {};  // by player; 0 is nobody's
    bool seated_[7] = {};
    std::string names_[7];
    int order_[7] = {};  // when each registered, from 1
    int registered_ = 0;
    int registering_ = -1;
    int asked_ = kHostSeat;
    int askedPlayer_ = kNobody;
};
