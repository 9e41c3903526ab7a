// Which seat answers, with and without a host.
#include "table/seating.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hooks as a host gives them: the host's seat and seats 2 and 3 register.
SeatingHooks threeSeats() {
    SeatingHooks hooks;
    hooks.registrationSeats = [] { return 3; };
    hooks.registrationSeat = [](int index) { return index == 0 ? kHostSeat : index + 1; };
    return hooks;
}

class Seats : public testing::Test {
  protected:
    Seating seating;
};

TEST_F(Seats, SeatAnswering) {
    seating.setHooks(threeSeats());
    seating.seatPlayer(1, 2);
    seating.seatPlayer(4, 3);
    struct Case {
        int registering;
        int player;
        int seat;
    };
    const Case cases[] = {
        {-1, kNobody, kHostSeat},  // the title, the winner screen, the goodbye
        {2, kNobody, 2},           // registration at seat 2
        {kHostSeat, kNobody, kHostSeat},
        {3, 1, 2},  // a player's question goes to the player's seat...
        {-1, 4, 3},
        {2, 4, 3},           // ...whoever registers
        {-1, 5, kHostSeat},  // a player never seated sits at the host's
        {-1, 9, kHostSeat},  // no such player
    };
    for (const Case& c : cases) {
        seating.setRegisteringSeat(c.registering);
        EXPECT_EQ(seating.seatAnswering({Question::Menu, c.player}), c.seat)
            << "registering " << c.registering << ", player " << c.player;
    }
    seating.endRegistration();
    EXPECT_EQ(seating.registeringSeat(), -1);
}

TEST_F(Seats, AloneAtSeat) {
    struct Case {
        bool hooks;
        int player;
        bool alone;
    };
    // Players 1 and 2 share seat 2, player 3 sits alone at seat 3, player 4
    // alone at the host's; player 5 is not seated.
    const Case cases[] = {
        {true, 1, false}, {true, 2, false}, {true, 3, true},   {true, 4, true},
        {true, 5, false}, {true, 0, false}, {false, 3, false}, {false, 4, false},
    };
    for (const Case& c : cases) {
        seating.clear();
        if (c.hooks) {
            seating.setHooks(threeSeats());
        }
        EXPECT_EQ(seating.hosting(), c.hooks);
        seating.seatPlayer(1, 2);
        seating.seatPlayer(2, 2);
        seating.seatPlayer(3, 3);
        seating.seatPlayer(4, kHostSeat);
        EXPECT_EQ(seating.aloneAtSeat(c.player), c.alone)
            << (c.hooks ? "hosted" : "no host") << ", player " << c.player;
    }
}

// A seat's players handed to another seat: each moves, nobody else does, and
// players once apart now share a seat.
TEST_F(Seats, MoveSeatPlayers) {
    seating.setHooks(threeSeats());
    seating.seatPlayer(1, 2);
    seating.seatPlayer(2, 3);
    seating.seatPlayer(3, 2);
    seating.seatPlayer(6, kHostSeat);
    seating.moveSeatPlayers(2, kHostSeat);
    const int expected[7] = {kHostSeat, kHostSeat, 3, kHostSeat, kHostSeat, kHostSeat, kHostSeat};
    for (int player = 1; player <= 6; ++player) {
        EXPECT_EQ(seating.seatOf(player), expected[player]) << player;
    }
    EXPECT_FALSE(seating.aloneAtSeat(6));
    EXPECT_TRUE(seating.aloneAtSeat(2));
    seating.moveSeatPlayers(4, 3);  // nobody sits there
    EXPECT_EQ(seating.seatOf(2), 3);
    EXPECT_EQ(seating.seatOf(1), kHostSeat);
}

TEST_F(Seats, WithoutHooks) {
    EXPECT_FALSE(seating.hosting());
    EXPECT_EQ(seating.registrationSeats(), 1);
    EXPECT_EQ(seating.registrationSeat(0), kHostSeat);
    EXPECT_EQ(seating.joinLine(), "");
    EXPECT_EQ(seating.seatName(kHostSeat), "this terminal");
    seating.makeRegistrationSeats(3);  // nothing to make them with
    EXPECT_EQ(seating.registrationSeats(), 1);
    seating.setHooks(threeSeats());
    EXPECT_EQ(seating.registrationSeats(), 3);
    EXPECT_EQ(seating.registrationSeat(2), 3);
}

}  // namespace
