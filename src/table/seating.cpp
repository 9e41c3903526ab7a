/*
 * Keeps each player's seat, name and registration rank in arrays indexed by player number, and
 * works out from them which seat a question or a screen belongs to. What a host decides is asked
 * through hooks, each with a fallback, so callers get an answer without one too. Slot 0 of the
 * arrays stays as it was built, and serves as the answer for a number outside 1 to 6.
 */
#include "table/seating.h"

#include <algorithm>

namespace {

bool validPlayer(int player) {
    return player >= 1 && player <= 6;
}

}  // namespace

bool Seating::hosting() const {
    return static_cast<bool>(hooks_.registrationSeats);
}

void Seating::seatPlayer(int player, int seat, const std::string& name) {
    if (validPlayer(player)) {
        seats_[player] = seat;
        seated_[player] = true;
        names_[player] = name;
        // Seating a player again gives a new, later rank.
        order_[player] = ++registered_;
    }
}

const std::string& Seating::nameOf(int player) const {
    return names_[validPlayer(player) ? player : 0];
}

std::vector<int> Seating::playersAt(int seat) const {
    std::vector<int> players;
    for (int player = 1; player <= 6; ++player) {
        if (seated_[player] && seats_[player] == seat) {
            players.push_back(player);
        }
    }
    // The loop gathers by player number; if 5 registered before 2, {2, 5} becomes {5, 2} here.
    std::sort(players.begin(), players.end(),
              [this](int a, int b) { return order_[a] < order_[b]; });
    return players;
}

int Seating::seatOf(int player) const {
    return validPlayer(player) ? seats_[player] : kHostSeat;
}

bool Seating::aloneAtSeat(int player) const {
    if (!hosting() || !validPlayer(player) || !seated_[player]) {
        return false;
    }
    for (int other = 1; other <= 6; ++other) {
        if (other != player && seated_[other] && seats_[other] == seats_[player]) {
            return false;
        }
    }
    return true;
}

void Seating::moveSeatPlayers(int seat, int to) {
    for (int player = 1; player <= 6; ++player) {
        // Players not seated also hold seat 0, so without the first test moving the host's players
        // would move them too.
        if (seated_[player] && seats_[player] == seat) {
            seats_[player] = to;
        }
    }
}

int Seating::seatAnswering(const Asked& asked) const {
    if (asked.player == kNobody) {
        // Seat 0 may be the one registering, hence the test against -1 rather than for nonzero.
        return registering_ >= 0 ? registering_ : kHostSeat;
    }
    return seatOf(asked.player);
}

int Seating::registrationSeats() const {
    return hooks_.registrationSeats ? hooks_.registrationSeats() : 1;
}

int Seating::registrationSeat(int index) const {
    return hooks_.registrationSeat ? hooks_.registrationSeat(index) : kHostSeat;
}

void Seating::makeRegistrationSeats(int count) {
    if (hooks_.makeRegistrationSeats) {
        hooks_.makeRegistrationSeats(count);
    }
}

void Seating::endRegistration() {
    // Reset before the hook runs, so a question to nobody asked from there already goes to the
    // host.
    registering_ = -1;
    if (hooks_.registrationEnded) {
        hooks_.registrationEnded();
    }
}

std::string Seating::joinLine() const {
    return hooks_.joinLine ? hooks_.joinLine() : std::string();
}

std::string Seating::seatName(int seat) const {
    return hooks_.seatName ? hooks_.seatName(seat) : std::string("this terminal");
}
