// The table: who the output is for while an audience lasts, the order of the
// input's buffers, and the side work every wait does.
#include "table/table.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/fanout.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "console/sidework.h"
#include "support/transcript.h"

namespace {

SeatingHooks threeSeats() {
    SeatingHooks hooks;
    hooks.registrationSeats = [] { return 3; };
    hooks.registrationSeat = [](int index) { return index == 0 ? kHostSeat : index + 1; };
    return hooks;
}

// The host's screen and seats 2 and 3, each a transcript; player 1 sits at
// seat 2, player 3 at the host's.
struct ThreeScreens {
    std::string sinks[3];
    ScreenBuffer host{ScreenMode::Transcript, &sinks[0]};
    ScreenBuffer two{ScreenMode::Transcript, &sinks[1]};
    ScreenBuffer three{ScreenMode::Transcript, &sinks[2]};
    ScreenFanOut fanOut;

    ThreeScreens() {
        fanOut.setScreen(kHostSeat, &host);
        fanOut.setScreen(2, &two);
        fanOut.setScreen(3, &three);
    }
    void seat(Table& table) {
        table.seating().setHooks(threeSeats());
        table.seating().seatPlayer(1, 2);
        table.seating().seatPlayer(3, kHostSeat);
    }
    void flush() {
        std::cout.flush();
        for (ScreenBuffer* screen : {&host, &two, &three}) {
            screen->flushPending();
        }
    }
};

// Without a fan-out every audience is this terminal.
TEST(Audience, WithoutAFanOutEveryAudienceIsThisTerminal) {
    ThreeScreens s;
    Console console(s.host);
    std::streambuf* old = std::cout.rdbuf(&s.host);
    {
        Table table(console);
        s.seat(table);
        {
            auto only = table.privateTo(1);
            std::cout << "a";
        }
        {
            auto others = table.allBut(3);
            std::cout << "b";
        }
        std::cout << "c";
    }
    s.flush();
    std::cout.rdbuf(old);
    EXPECT_EQ(s.sinks[0], "abc");
}

// With one, the player's seat alone, or every seat but the player's, while
// the audience lasts; colours reach every screen whatever is addressed.
TEST(Audience, WithAFanOutAPrivateScreenReachesThePlayersSeatAlone) {
    ThreeScreens s;
    Console console(s.host);
    std::streambuf* old = std::cout.rdbuf(&s.host);
    {
        Table table(console);
        s.seat(table);
        table.showOn(&s.fanOut);
        {
            auto only = table.privateTo(1);
            std::cout << "one";
            setTextAttribute(console, 12);
        }
        {
            auto others = table.allBut(1);
            std::cout << "-notone";
        }
        {
            auto others = table.allBut(3);
            clearScreen(console);
            std::cout << "-notthree";
        }
        setTextAttribute(console, 14);
        std::cout << "-all";
        s.flush();
        table.showOn(nullptr);
        EXPECT_EQ(std::cout.rdbuf(), &s.host);
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(s.sinks[0], A(12) + "-notone" + A(14) + "-all");
    EXPECT_EQ(s.sinks[1], "one" + A(12) + CLS + "-notthree" + A(14) + "-all");
    EXPECT_EQ(s.sinks[2], A(12) + "-notone" + CLS + "-notthree" + A(14) + "-all");
}

// A private screen cut short (the input ends while it waits) leaves nobody
// else's screen addressed to one seat.
TEST(Audience, APrivateScreenLeftByAnExceptionEndsForEveryone) {
    ThreeScreens s;
    Console console(s.host);
    std::streambuf* old = std::cout.rdbuf(&s.host);
    {
        Table table(console);
        s.seat(table);
        table.showOn(&s.fanOut);
        try {
            auto only = table.privateTo(1);
            std::cout << "hand";
            throw InputEnded{};
        } catch (const InputEnded&) {
        }
        std::cout << "-goodbye";
        s.flush();
        EXPECT_TRUE(s.fanOut.everyoneAddressed());
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(s.sinks[0], "-goodbye");
    EXPECT_EQ(s.sinks[1], "hand-goodbye");
    EXPECT_EQ(s.sinks[2], "-goodbye");
}

// The input's buffers stand in one order whichever is put in first: the
// recorder hears every line, a computer's answer among them, and the table
// gives std::cin back as it found it.
TEST(InputChain, TheRecorderHearsAnswersGivenAndTypedAlike) {
    for (bool recordFirst : {false, true}) {
        SCOPED_TRACE(recordFirst ? "recorder put in first" : "answers put in first");
        std::istringstream keys("E\nA\n");
        std::streambuf* old = std::cin.rdbuf(keys.rdbuf());
        std::string sink;
        ScreenBuffer screen(ScreenMode::Transcript, &sink);
        Console console(screen);
        std::vector<std::string> heard;
        {
            Table table(console);
            table.answerers().set(2, [](const Asked&) { return std::string("R"); });
            const auto hear = [&heard](std::string_view line) { heard.emplace_back(line); };
            if (recordFirst) {
                table.recordLines(hear);
                table.routeAnswers(0);
            } else {
                table.routeAnswers(0);
                table.recordLines(hear);
            }
            EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'E');
            EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
            EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'A');
            table.stopRecording();
            EXPECT_NE(std::cin.rdbuf(), keys.rdbuf());  // the answers are still in front
        }
        EXPECT_EQ(std::cin.rdbuf(), keys.rdbuf());
        std::cin.rdbuf(old);
        std::cin.clear();
        EXPECT_EQ(heard, (std::vector<std::string>{"E\n", "R\n", "A\n"}));
    }
}

// The listener hears each question after the answers have been told, so the
// seat it names is the one that answers.
TEST(InputChain, TheListenerHearsEachQuestionWithTheSeatThatAnswers) {
    std::istringstream keys("1\n2\n");
    std::streambuf* old = std::cin.rdbuf(keys.rdbuf());
    std::string sink;
    ScreenBuffer screen(ScreenMode::Transcript, &sink);
    Console console(screen);
    std::vector<int> seats;
    {
        Table table(console);
        table.seating().setHooks(threeSeats());
        table.seating().seatPlayer(4, 3);
        table.answerers().set(5, [](const Asked&) { return std::string("x"); });
        table.routeAnswers(0);
        table.setAskListener([&](const Asked&) { seats.push_back(table.seating().askedSeat()); });
        EXPECT_EQ(readKey(table, {Question::Menu, 1}), '1');
        EXPECT_EQ(readKey(table, {Question::Menu, 5}), 'x');
        // Seat 3 has no keyboard of its own here: the host's answers for it.
        EXPECT_EQ(readKey(table, {Question::Menu, 4}), '2');
    }
    std::cin.rdbuf(old);
    std::cin.clear();
    EXPECT_EQ(seats, (std::vector<int>{kHostSeat, -1, 3}));
}

// Every wait of the console's keyboard does the side work, and so does an
// answer a computer gives with no pause to wait in: the other terminals are
// shown each screen as it is shown here.
TEST(SideWork, EveryWaitAndEveryAnswerGivenAtNoPaceSeesToTheOtherTerminals) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw;
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(40, 10);
    screen.assumeCleared(7);
    KeyboardBuffer keyboard(slave, &screen, true);
    std::streambuf* old = std::cin.rdbuf(&keyboard);
    std::vector<std::string> seen;
    {
        Console console(screen, &keyboard);
        Table table(console);
        table.answerers().set(2, [](const Asked&) { return std::string("R"); });
        table.routeAnswers(0);
        SideWork work;
        work.beforeWait = [&] {
            screen.flushPending();
            seen.push_back(sink);
        };
        table.setSideWork(std::move(work));
        ASSERT_EQ(::write(master, "E\n", 2), 2);
        EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'E');
        ASSERT_EQ(seen.size(), 1u);  // the person's wait, though the line was there
        EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
        ASSERT_EQ(seen.size(), 2u);                       // the answer, with no pause to wait in
        EXPECT_NE(seen[1].find('R'), std::string::npos);  // shown here before
        table.setSideWork(SideWork());
        EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
        EXPECT_EQ(seen.size(), 2u);  // no side work, none done
    }
    std::cin.rdbuf(old);
    std::cin.clear();
    ::close(master);
    ::close(slave);
}

}  // namespace
