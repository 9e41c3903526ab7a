// Which seat answers and who is addressed, with and without a host.
#include "console/seating.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "console/console.h"
#include "console/fanout.h"
#include "console/screenbuffer.h"
#include "support/transcript.h"

namespace {

// Hooks as a host gives them: the host's seat and seats 2 and 3 register.
SeatingHooks threeSeats() {
    SeatingHooks hooks;
    hooks.registrationSeats = [] { return 3; };
    hooks.registrationSeat = [](int index) { return index == 0 ? kHostSeat : index + 1; };
    return hooks;
}

class Seating : public testing::Test {
  protected:
    ~Seating() override { clearSeating(); }
};

TEST_F(Seating, SeatAnswering) {
    setSeatingHooks(threeSeats());
    seatPlayer(1, 2);
    seatPlayer(4, 3);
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
        setRegisteringSeat(c.registering);
        EXPECT_EQ(seatAnswering({Question::Menu, c.player}), c.seat)
            << "registering " << c.registering << ", player " << c.player;
    }
    endRegistration();
    EXPECT_EQ(registeringSeat(), -1);
}

TEST_F(Seating, AloneAtSeat) {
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
        clearSeating();
        if (c.hooks) {
            setSeatingHooks(threeSeats());
        }
        EXPECT_EQ(hosting(), c.hooks);
        seatPlayer(1, 2);
        seatPlayer(2, 2);
        seatPlayer(3, 3);
        seatPlayer(4, kHostSeat);
        EXPECT_EQ(aloneAtSeat(c.player), c.alone)
            << (c.hooks ? "hosted" : "no host") << ", player " << c.player;
    }
}

// A seat's players handed to another seat: each moves, nobody else does, and
// players once apart now share a seat.
TEST_F(Seating, MoveSeatPlayers) {
    setSeatingHooks(threeSeats());
    seatPlayer(1, 2);
    seatPlayer(2, 3);
    seatPlayer(3, 2);
    seatPlayer(6, kHostSeat);
    moveSeatPlayers(2, kHostSeat);
    const int expected[7] = {kHostSeat, kHostSeat, 3, kHostSeat, kHostSeat, kHostSeat, kHostSeat};
    for (int player = 1; player <= 6; ++player) {
        EXPECT_EQ(seatOf(player), expected[player]) << player;
    }
    EXPECT_FALSE(aloneAtSeat(6));
    EXPECT_TRUE(aloneAtSeat(2));
    moveSeatPlayers(4, 3);  // nobody sits there
    EXPECT_EQ(seatOf(2), 3);
    EXPECT_EQ(seatOf(1), kHostSeat);
}

TEST_F(Seating, WithoutHooks) {
    EXPECT_FALSE(hosting());
    EXPECT_EQ(registrationSeats(), 1);
    EXPECT_EQ(registrationSeat(0), kHostSeat);
    EXPECT_EQ(joinLine(), "");
    EXPECT_EQ(seatName(kHostSeat), "this terminal");
    makeRegistrationSeats(3);  // nothing to make them with
    EXPECT_EQ(registrationSeats(), 1);
    setSeatingHooks(threeSeats());
    EXPECT_EQ(registrationSeats(), 3);
    EXPECT_EQ(registrationSeat(2), 3);
}

// Without a fan-out every address is this terminal; with one, the player's
// seat, or every seat but the player's.
TEST_F(Seating, AddressingThroughAConsole) {
    setSeatingHooks(threeSeats());
    seatPlayer(1, 2);
    seatPlayer(3, kHostSeat);
    std::string sinks[3];
    ScreenBuffer host(ScreenMode::Transcript, &sinks[0]);
    ScreenBuffer two(ScreenMode::Transcript, &sinks[1]);
    ScreenBuffer three(ScreenMode::Transcript, &sinks[2]);
    Console console(host);
    std::streambuf* old = std::cout.rdbuf(&host);
    addressSeatOf(console, 1);
    std::cout << "a";
    addressAllBut(console, 3);
    std::cout << "b";
    addressEveryone(console);
    std::cout << "c" << std::flush;
    host.flushPending();
    EXPECT_EQ(sinks[0], "abc");

    sinks[0].clear();
    ScreenFanOut fanOut;
    fanOut.setScreen(kHostSeat, &host);
    fanOut.setScreen(2, &two);
    fanOut.setScreen(3, &three);
    console.setFanOut(&fanOut);
    std::cout.rdbuf(&fanOut);
    addressSeatOf(console, 1);
    std::cout << "one";
    addressAllBut(console, 1);
    std::cout << "-notone";
    addressAllBut(console, 3);
    clearScreen(console);
    std::cout << "-notthree";
    addressEveryone(console);
    setTextAttribute(console, 14);
    std::cout << "-all" << std::flush;
    std::cout.rdbuf(old);
    for (ScreenBuffer* screen : {&host, &two, &three}) {
        screen->flushPending();
    }
    EXPECT_EQ(sinks[0], "-notone" + A(14) + "-all");
    EXPECT_EQ(sinks[1], "one" + CLS + "-notthree" + A(14) + "-all");
    EXPECT_EQ(sinks[2], "-notone" + CLS + "-notthree" + A(14) + "-all");
}

}  // namespace
