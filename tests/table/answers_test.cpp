// Answers typed by the game for a player, on a pseudo-terminal: their pace,
// a key that ends a pause, and keys typed meanwhile kept from the person who
// answers next.
#include "table/answers.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void type(int fd, const std::string& keys) {
    ASSERT_EQ(::write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Bytes typed on the terminal and not yet read by the game.
int waiting(int fd) {
    int bytes = 0;
    ::ioctl(fd, FIONREAD, &bytes);
    return bytes;
}

class Answers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios raw;
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }
    // Plays reads through the answers in front of a terminal keyboard.
    // Player 2 is a computer that answers R at the menu.
    void withInput(int pace, void (*reads)(Answers&, Table&)) {
        std::string sink;
        ScreenBuffer screen(ScreenMode::Transcript, &sink);
        KeyboardBuffer keyboard(slave_, &screen, true);
        std::streambuf* old = std::cin.rdbuf(&keyboard);
        {
            Console console(screen, &keyboard);
            Table table(console);
            table.answerers().set(2, [](const Asked& asked) {
                return std::string(asked.question == Question::Menu ? "R" : "");
            });
            table.routeAnswers(pace);
            reads(*this, table);
        }
        std::cin.rdbuf(old);
        std::cin.clear();
    }

  public:
    int master_ = -1;
    int slave_ = -1;
};

TEST_F(Answers, EachAnswerWaitsThePaceAndAWaitForReturnLonger) {
    withInput(120, [](Answers&, Table& table) {
        Clock::time_point start = Clock::now();
        EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
        EXPECT_GE(msSince(start), 120);
        start = Clock::now();
        waitForReturn(table, ReturnWait::AfterAnswer, 2);
        EXPECT_GE(msSince(start), 540);
    });
}

TEST(AnswerPause, AConfirmedSuggestionStaysLongerOnlyWithTheAids) {
    const struct {
        Question question;
        bool aids;
        int pause;
    } cases[] = {
        {Question::Menu, false, 333},         {Question::Menu, true, 333},
        {Question::Direction, true, 333},     {Question::Return, false, 1498},
        {Question::Return, true, 1498},       {Question::Confirmation, false, 333},
        {Question::Confirmation, true, 1998},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerPause({c.question, 2}, 333, c.aids), c.pause)
            << questionName(c.question) << (c.aids ? " with the aids" : " classic");
    }
    EXPECT_EQ(answerPause({Question::Confirmation, 2}, 0, true), 0) << "no pace, no pause";
}

TEST_F(Answers, AKeyEndsThePauseAndIsDropped) {
    withInput(60000, [](Answers& test, Table& table) {
        type(test.master_, "x");
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
        EXPECT_LT(msSince(start), 30000);
        EXPECT_EQ(waiting(test.slave_), 0);
    });
}

TEST_F(Answers, KeysTypedWhileAComputerAnswersAreNotThePersonsAnswer) {
    withInput(0, [](Answers& test, Table& table) {
        EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
        // Typed during the computer's turn, with nothing pausing to take it.
        type(test.master_, "S\nA\n");
        // They have reached the keyboard before the person's read drops them.
        while (waiting(test.slave_) < 4) {
            std::this_thread::yield();
        }
        std::thread person([&test] {
            // Once the game has dropped those, the person types an answer.
            while (waiting(test.slave_) > 0) {
                std::this_thread::yield();
            }
            type(test.master_, "E\n");
        });
        EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'E');
        person.join();
    });
}

TEST(AnswersInAPipe, NoPauseAndAPersonsLeftoverNeverFeedsAComputer) {
    std::istringstream keys("E extra\nA\n");
    std::streambuf* old = std::cin.rdbuf(keys.rdbuf());
    std::string sink;
    ScreenBuffer screen(ScreenMode::Transcript, &sink);
    Console console(screen);
    Table table(console);
    table.answerers().set(2, [](const Asked&) { return std::string("R"); });
    table.routeAnswers(60000);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'E');
    EXPECT_EQ(readKey(table, {Question::Menu, 2}), 'R');
    EXPECT_LT(msSince(start), 30000);
    // The person's next read goes on with the person's next line.
    EXPECT_EQ(readKey(table, {Question::Menu, 1}), 'A');
    std::cin.rdbuf(old);
    std::cin.clear();
}

}  // namespace
