/*
 * Tells whether a stream is a terminal and how large, and switches standard input's modes with
 * termios. saveTerminalModes must succeed first: its snapshot is the base of each setKeyboardMode
 * and what restoreTerminalModes puts back; without it haveSaved makes both do nothing.
 */
#include "platform/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Signal-handler state: the modes the handlers that end or stop the game
// set back. Written before the handlers can run, read by them.
termios savedModes;                   // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
volatile sig_atomic_t haveSaved = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

bool isTerminal(Handle stream) {
    return ::isatty(stream) != 0;
}

bool terminalCells(Handle stream, int& width, int& height) {
    winsize ws{};
    // A terminal may answer with 0 columns or rows; that counts as unknown, and width and height
    // stay untouched.
    if (::ioctl(stream, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
        return false;
    }
    width = ws.ws_col;
    height = ws.ws_row;
    return true;
}

bool saveTerminalModes() {
    // Cleared first, so that a handler running during tcgetattr does not restore a half-written
    // savedModes.
    haveSaved = 0;
    if (::tcgetattr(STDIN_FILENO, &savedModes) != 0) {
        return false;
    }
    haveSaved = 1;
    return true;
}

void setKeyboardMode(KeyboardMode mode) {
    if (!haveSaved) {
        return;
    }
    termios modes = savedModes;
    if (mode == KeyboardMode::KeyByKey) {
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
        modes.c_lflag |= ISIG;
        // A read returns once one byte is there, with no timer.
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
    } else {
        modes.c_lflag |= ECHOCTL;
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void restoreTerminalModes() {
    if (haveSaved) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    }
}

}  // namespace platform
