/*
 * Records which seat each of players 1 to 6 sits at, and uses it to direct questions and screen
 * output. What depends on the hosting is asked of the hooks; where one is not set, a default
 * answers or nothing is done. The state is shared by the whole process and lasts until
 * clearSeating() resets it.
 */
#include "console/seating.h"

#include "console/console.h"

namespace {

SeatingHooks hooks;
int seats[7] = {};  // by player; 0 is nobody's
bool seated[7] = {};
int registering = -1;
int seatAsked = kHostSeat;

// Guards the tables, which have 7 entries so that a player's number is the index.
bool validPlayer(int player) {
    return player >= 1 && player <= 6;
}

}  // namespace

void setSeatingHooks(SeatingHooks newHooks) {
    hooks = std::move(newHooks);
}

bool hosting() {
    return static_cast<bool>(hooks.registrationSeats);
}

void seatPlayer(int player, int seat) {
    if (validPlayer(player)) {
        seats[player] = seat;
        seated[player] = true;
    }
}

int seatOf(int player) {
    return validPlayer(player) ? seats[player] : kHostSeat;
}

// With players 1 and 2 both at seat 3 this is false for either. The seated flag is tested because
// seats[] holds a number even for a player who was never seated.
bool aloneAtSeat(int player) {
    if (!hosting() || !validPlayer(player) || !seated[player]) {
        return false;
    }
    for (int other = 1; other <= 6; ++other) {
        if (other != player && seated[other] && seats[other] == seats[player]) {
            return false;
        }
    }
    return true;
}

void moveSeatPlayers(int seat, int to) {
    for (int player = 1; player <= 6; ++player) {
        if (seated[player] && seats[player] == seat) {
            seats[player] = to;
        }
    }
}

void setRegisteringSeat(int seat) {
    registering = seat;
}

int registeringSeat() {
    return registering;
}

// A question put to nobody in particular goes to the seat now registering, or to the host's when
// registering is -1.
int seatAnswering(const Asked& asked) {
    if (asked.player == kNobody) {
        return registering >= 0 ? registering : kHostSeat;
    }
    return seatOf(asked.player);
}

void setAskedSeat(int seat) {
    seatAsked = seat;
}

int askedSeat() {
    return seatAsked;
}

int registrationSeats() {
    return hooks.registrationSeats ? hooks.registrationSeats() : 1;
}

int registrationSeat(int index) {
    return hooks.registrationSeat ? hooks.registrationSeat(index) : kHostSeat;
}

void makeRegistrationSeats(int count) {
    if (hooks.makeRegistrationSeats) {
        hooks.makeRegistrationSeats(count);
    }
}

void endRegistration() {
    // Reset before the hook runs, so that the hook already finds no seat registering.
    registering = -1;
    if (hooks.registrationEnded) {
        hooks.registrationEnded();
    }
}

std::string joinLine() {
    return hooks.joinLine ? hooks.joinLine() : std::string();
}

std::string seatName(int seat) {
    return hooks.seatName ? hooks.seatName(seat) : std::string("this terminal");
}

void clearSeating() {
    hooks = SeatingHooks();
    for (int player = 0; player <= 6; ++player) {
        seats[player] = kHostSeat;
        seated[player] = false;
    }
    registering = -1;
    seatAsked = kHostSeat;
}

void addressEveryone(Console& console) {
    if (ScreenFanOut* fanOut = console.fanOut()) {
        fanOut->addressEveryone();
    }
}

void addressSeatOf(Console& console, int player) {
    if (ScreenFanOut* fanOut = console.fanOut()) {
        fanOut->addressOnly(seatOf(player));
    }
}

// The fan-out is told a seat, not a player, so players who share that seat are not told apart.
void addressAllBut(Console& console, int player) {
    if (ScreenFanOut* fanOut = console.fanOut()) {
        fanOut->addressAllBut(seatOf(player));
    }
}
