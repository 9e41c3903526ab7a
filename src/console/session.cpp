#include "console/session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "console/colour.h"
#include "console/stop.h"

const char* const kRestoreSequence = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";

namespace {

// State the signal handlers need; plain data, set before they are installed.
ScreenBuffer* activeScreen = nullptr;
bool haveTermios = false;
termios savedTermios;
volatile sig_atomic_t restored = 0;

// Async-signal-safe: write(2) and tcsetattr only.
void giveTerminalBack() {
    if (restored) {
        return;
    }
    restored = 1;
    size_t left = std::strlen(kRestoreSequence);
    const char* data = kRestoreSequence;
    while (left > 0) {
        ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (haveTermios) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    }
}

void flushAndGiveBack() {
    if (activeScreen != nullptr) {
        activeScreen->flushPending();
    }
    giveTerminalBack();
}

extern "C" void onSignal(int sig) {
    giveTerminalBack();
    ::_exit(sig == SIGINT ? 130 : 128 + sig);
}

void installHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(sig, &action, nullptr);
    }
    // A closed terminal is noticed by the failing write, not by a signal.
    signal(SIGPIPE, SIG_IGN);
}

void restoreDefaultHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        signal(sig, SIG_DFL);
    }
}

}  // namespace

TerminalSession::TerminalSession()
    : screen_(ScreenMode::Terminal, STDOUT_FILENO),
      keyboard_(STDIN_FILENO, &screen_),
      console_(screen_),
      oldOut_(std::cout.rdbuf(&screen_)),
      oldIn_(std::cin.rdbuf(&keyboard_)) {
    activeScreen = &screen_;
    restored = 0;
    haveTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    if (haveTermios) {
        // Typed control characters echo as ^X, never as themselves.
        termios game = savedTermios;
        game.c_lflag |= ECHOCTL;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &game);
    }
    installHandlers();
    setStopHandler(flushAndGiveBack);
    // Alternate screen, then the normal colours set explicitly and the screen
    // cleared in them.
    screen_.writeRaw("\x1b[?1049h");
    screen_.writeRaw(attributeSgr(7));
    screen_.writeRaw("\x1b[H\x1b[2J\x1b[3J");
    console_.assumeShown(7);
}

TerminalSession::~TerminalSession() {
    std::cout.flush();
    flushAndGiveBack();
    setStopHandler(nullptr);
    restoreDefaultHandlers();
    activeScreen = nullptr;
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
}
