// The keyboard's modes on a pseudo-terminal put in place of standard input:
// saved, set for each way of reading, and set back; and a terminal's size.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal as standard input for the life of the fixture.
class TerminalInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        savedIn_ = ::dup(STDIN_FILENO);
        ASSERT_GE(savedIn_, 0);
        ASSERT_EQ(::dup2(slave_, STDIN_FILENO), STDIN_FILENO);
    }
    void TearDown() override {
        if (savedIn_ >= 0) {
            ::dup2(savedIn_, STDIN_FILENO);
            ::close(savedIn_);
        }
        ::close(slave_);
        ::close(master_);
    }
    termios modes() const {
        termios now{};
        ::tcgetattr(slave_, &now);
        return now;
    }

    int master_ = -1;
    int slave_ = -1;
    int savedIn_ = -1;
};

TEST_F(TerminalInput, EachModeStartsFromTheSavedOnesAndTheSavedOnesComeBack) {
    const termios before = modes();
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    ASSERT_EQ(before.c_lflag & ECHOCTL, ECHOCTL);
    // A terminal whose control characters echo as themselves, to see Lines
    // change it.
    termios plain = before;
    plain.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &plain), 0);

    ASSERT_TRUE(platform::saveTerminalModes());
    platform::setKeyboardMode(platform::KeyboardMode::KeyByKey);
    const termios keys = modes();
    EXPECT_EQ(keys.c_lflag & (ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN), 0u);
    EXPECT_NE(keys.c_lflag & ISIG, 0u);  // Ctrl-C, Ctrl-Z keep their signals
    EXPECT_EQ(keys.c_cc[VMIN], 1);
    EXPECT_EQ(keys.c_cc[VTIME], 0);

    // From the saved modes, not from the key-by-key ones.
    platform::setKeyboardMode(platform::KeyboardMode::Lines);
    const termios lines = modes();
    EXPECT_EQ(lines.c_lflag, plain.c_lflag | ECHOCTL);

    platform::restoreTerminalModes();
    EXPECT_EQ(modes().c_lflag, plain.c_lflag);
    EXPECT_EQ(modes().c_cc[VMIN], plain.c_cc[VMIN]);
}

TEST_F(TerminalInput, NothingIsSavedOrSetWhereStandardInputIsNoTerminal) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    EXPECT_FALSE(platform::saveTerminalModes());
    EXPECT_FALSE(platform::isTerminal(STDIN_FILENO));
    // The pseudo-terminal is left as it was, whatever was saved before.
    const termios before = modes();
    platform::setKeyboardMode(platform::KeyboardMode::KeyByKey);
    platform::restoreTerminalModes();
    EXPECT_EQ(modes().c_lflag, before.c_lflag);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(TerminalInput, TheSizeOfTheTerminalAndNoneForAPipeOrAnUnsetSize) {
    EXPECT_TRUE(platform::isTerminal(slave_));
    int width = -1;
    int height = -1;
    // A new pseudo-terminal has no size yet.
    EXPECT_FALSE(platform::terminalCells(slave_, width, height));
    winsize size{};
    size.ws_col = 132;
    size.ws_row = 43;
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
    EXPECT_TRUE(platform::terminalCells(slave_, width, height));
    EXPECT_EQ(width, 132);
    EXPECT_EQ(height, 43);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_FALSE(platform::isTerminal(ends[1]));
    EXPECT_FALSE(platform::terminalCells(ends[1], width, height));
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
