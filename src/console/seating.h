#pragma once

#include <functional>
#include <string>

#include "console/question.h"

class Console;

// Which terminal each player sits at. A seat is a terminal: kHostSeat is the
// one the game runs on; while a game is hosted (see seats/hub.h) others join
// it, each with a seat number of its own, and the game addresses its output
// and its questions by player, never knowing where a seat is. Without a host
// every player sits at kHostSeat and nothing here changes a screen.
constexpr int kHostSeat = 0;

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

void setSeatingHooks(SeatingHooks hooks);
bool hosting();

// Seats a registered player (1 to 6).
void seatPlayer(int player, int seat);
int seatOf(int player);
// Whether the player is hosted and sits alone: nobody at the seat's
// terminal has to look away.
bool aloneAtSeat(int player);
// Gives every player of `seat` to `to`.
void moveSeatPlayers(int seat, int to);

// The seat that registers now, or -1 outside registration: questions put to
// nobody then go to it, otherwise to the host.
void setRegisteringSeat(int seat);
int registeringSeat();
// The seat whose keyboard answers a question.
int seatAnswering(const Asked& asked);

// The seat whose keyboard the read in progress waits for (AnswerInput says);
// keys typed at any other are dropped.
void setAskedSeat(int seat);
int askedSeat();

// The seats that register, as the hooks tell (one, the host's, without a
// host), and the seat of each.
int registrationSeats();
int registrationSeat(int index);
void makeRegistrationSeats(int count);
void endRegistration();
// Empty without a host.
std::string joinLine();
std::string seatName(int seat);

// Forgets every seat and hook (the end of a hosted game, a test).
void clearSeating();

// Who the game's output that follows is for. Without a host every one of
// these addresses this terminal, as it always is.
void addressEveryone(Console& console);
void addressSeatOf(Console& console, int player);
void addressAllBut(Console& console, int player);
