// The host's side of seats, in-process: a seat that joins over the socket
// is numbered and named as the players are told it, and the table's
// audiences decide which of the game's output reaches it.
#include "seats/hub.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "seats/seatfolder.h"
#include "seats/wire.h"
#include "support/seatsupport.h"
#include "support/terminalscreen.h"
#include "table/table.h"

namespace {

// XDG_RUNTIME_DIR pointed at a folder of the test's own while it lives.
class OwnRuntime {
  public:
    // The mode is set before the variable names the folder, so a host that looks there finds it
    // open to its owner alone.
    OwnRuntime() {
        ::chmod(top_.path().c_str(), 0700);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadOld_ = old != nullptr;
        // Copied before setenv runs, because the pointer from getenv may not outlive a change to
        // the variable. `hadOld_` keeps an unset variable apart from an empty one.
        old_ = hadOld_ ? old : "";
        ::setenv("XDG_RUNTIME_DIR", top_.path().c_str(), 1);
    }
    ~OwnRuntime() {
        if (hadOld_) {
            ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    // A copy would put the environment back a second time when it was destroyed.
    OwnRuntime(const OwnRuntime&) = delete;
    OwnRuntime& operator=(const OwnRuntime&) = delete;

    // The one socket a host has made there.
    std::string socket() const {
        // Call this after the hub has opened: the iterator throws when the murk folder does not
        // exist. A folder with nothing in it gives an empty path.
        for (const auto& entry : std::filesystem::directory_iterator(top_.path() + "/murk")) {
            return entry.path().string();
        }
        return std::string();
    }

  private:
    // Destroyed after the destructor's body, so the variable no longer names this folder when it
    // goes.
    TempFolder top_;
    bool hadOld_ = false;
    std::string old_;
};

// Waits at the table, as the game's waits do, until `done` holds; false when
// it has not after a few seconds.
template <typename Done>
bool waitAtTable(Table& table, SeatEnd& end, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        // Host and seat share this thread: each pass gives the table a turn, then the seat's end,
        // and then asks `done`, which so sees the newest frames.
        table.waitWithSideWork(nullptr, 0, 20);
        end.take();
        if (done()) {
            return true;
        }
    }
    return false;
}

// Joins the Output frames in order of arrival, so a word split over two frames is still found;
// other kinds, such as the welcome, are left out.
std::string output(const SeatEnd& end) {
    std::string bytes;
    for (const Frame& frame : end.frames) {
        if (frame.kind == FrameKind::Output) {
            bytes += frame.bytes;
        }
    }
    return bytes;
}

TEST(SeatHub, ASeatJoinsAsSeatOneAndIsShownWhatIsAddressedToIt) {
    OwnRuntime runtime;
    std::string sink;
    ScreenBuffer host(ScreenMode::Transcript, &sink);
    Console console(host);
    std::streambuf* old = std::cout.rdbuf(&host);
    {
        // The hub is declared after the table and so goes first; both are gone at the end of this
        // block, before std::cout's buffer is checked again.
        Table table(console);
        SeatHub hub(table);
        std::string problem;
        ASSERT_TRUE(hub.open(HostSettings{}, problem)) << problem;
        EXPECT_NE(std::cout.rdbuf(), &host);  // the fan-out is in front
        SeatEnd end(runtime.socket());
        Hello hello;
        hello.code = hub.code();
        hello.width = 80;
        hello.height = 40;
        hello.term = "xterm";
        end.send(encodeHello(hello));
        Seating& seating = table.seating();
        // The host's own terminal counts as a registration seat, so two means that the one seat
        // has joined.
        ASSERT_TRUE(waitAtTable(table, end, [&] { return seating.registrationSeats() == 2; }));
        EXPECT_EQ(seating.registrationSeat(0), kHostSeat);
        EXPECT_EQ(seating.registrationSeat(1), 1);
        EXPECT_EQ(seating.seatName(1), "seat 1, " + userName(::geteuid()) + "'s terminal");
        EXPECT_EQ(seating.seatName(kHostSeat), "the host's terminal");

        // Player and seat numbers differ here on purpose: player 2 sits at seat 1, so an audience
        // that took a player for a seat would show.
        seating.seatPlayer(2, 1);
        seating.seatPlayer(3, kHostSeat);
        std::cout << "ForEveryone ";
        {
            // The audience lasts as long as this object, so the inner block's end opens the output
            // to everyone again.
            auto others = table.allBut(2);
            std::cout << "NotForTheSeat ";
        }
        {
            auto only = table.privateTo(2);
            std::cout << "TheSeatsHand ";
        }
        std::cout << "ForAllAgain";
        // This is the last text written, so once it has arrived, the absence of an earlier word
        // means it was held back and not merely late.
        ASSERT_TRUE(waitAtTable(table, end, [&] {
            return output(end).find("ForAllAgain") != std::string::npos;
        })) << output(end);
        const std::string shown = output(end);
        EXPECT_NE(shown.find("ForEveryone"), std::string::npos);
        EXPECT_NE(shown.find("TheSeatsHand"), std::string::npos);
        EXPECT_EQ(shown.find("NotForTheSeat"), std::string::npos);
        host.flushPending();
        // An exact match: the seat's private words leave nothing on the host's screen, not even
        // their trailing space.
        EXPECT_EQ(sink, "ForEveryone NotForTheSeat ForAllAgain");
    }
    EXPECT_EQ(std::cout.rdbuf(), &host);  // the hub and the table gave it back
    // std::cout outlives `host`, so it must stop pointing at it before the test returns.
    std::cout.rdbuf(old);
}

TEST(SeatHub, TwoSeatsOfOneUserEachKnowTheirNumberAndWhomTheGameWaitsFor) {
    OwnRuntime runtime;
    std::string sink;
    ScreenBuffer host(ScreenMode::Transcript, &sink);
    Console console(host);
    std::streambuf* old = std::cout.rdbuf(&host);
    {
        Table table(console);
        SeatHub hub(table);
        std::string problem;
        ASSERT_TRUE(hub.open(HostSettings{}, problem)) << problem;
        Hello hello;
        hello.code = hub.code();
        hello.width = 80;
        hello.height = 40;
        hello.term = "xterm";
        SeatEnd first(runtime.socket());
        first.send(encodeHello(hello));
        Seating& seating = table.seating();
        // The first seat is waited for before the second connects, which settles who is seat 1 and
        // who is seat 2.
        ASSERT_TRUE(waitAtTable(table, first, [&] { return seating.registrationSeats() == 2; }));
        SeatEnd second(runtime.socket());
        second.send(encodeHello(hello));
        ASSERT_TRUE(waitAtTable(table, second, [&] { return seating.registrationSeats() == 3; }));
        EXPECT_NE(seating.seatName(1), seating.seatName(2));

        seating.seatPlayer(2, 1, "Bob");
        seating.seatPlayer(5, 2, "Hana");
        // Players 2 and 4 share seat 1, so its row has to name both, although player 5 was seated
        // between them.
        seating.seatPlayer(4, 1, "Ivo");
        seating.setAskedSeat(2, 5);
        std::cout << "Turn\n";
        // Each seat's last row, as its terminal shows it.
        const auto lastRow = [](const SeatEnd& end) {
            // `end` keeps every frame since the join, so a fresh terminal replays them all on each
            // call. Rows count from 0, making 39 the last of 40.
            TerminalScreen terminal(80, 40);
            terminal.feed(output(end));
            return terminal.row(39);
        };
        ASSERT_TRUE(waitAtTable(table, first, [&] {
            // rfind from position 0 tests for a prefix; what follows on the row is left open.
            return lastRow(first).rfind(" Seat 1: Bob and Ivo. Waiting for Hana at seat 2", 0) == 0;
        })) << lastRow(first);
        ASSERT_TRUE(waitAtTable(table, second, [&] {
            return lastRow(second).rfind(" Seat 2: Hana ", 0) == 0;
        })) << lastRow(second);
        // Seat 2 is the one being asked, so its own row must not tell it to wait.
        EXPECT_EQ(lastRow(second).find("Waiting"), std::string::npos);
    }
    std::cout.rdbuf(old);
}

}  // namespace
