#include "console/session.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "console/stop.h"

const char* const kRestoreSequence = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// The alternate screen, in the normal colours.
const char* const kEnterSequence = "\x1b[?1049h\x1b[37;40m";

namespace {

// State the signal handlers need; plain data, set before they are installed.
ScreenBuffer* activeScreen = nullptr;
bool haveTermios = false;
termios savedTermios;
volatile sig_atomic_t restored = 0;

// Async-signal-safe, as everything the signal handlers call.
void writeAll(const char* data, size_t left) {
    while (left > 0) {
        ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void giveTerminalBack() {
    if (restored) {
        return;
    }
    restored = 1;
    writeAll(kRestoreSequence, std::strlen(kRestoreSequence));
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

void takeTerminal() {
    if (haveTermios) {
        termios game = savedTermios;
        game.c_lflag |= ECHOCTL;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &game);
    }
}

extern "C" void onSignal(int sig) {
    giveTerminalBack();
    ::_exit(sig == SIGINT ? 130 : 128 + sig);
}

// Ctrl-Z: the shell gets its own screen and colours back while the game is
// stopped; when it goes on, the screen it showed is shown again.
extern "C" void onSuspend(int) {
    const int savedErrno = errno;
    giveTerminalBack();
    signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs; let the stop through.
    sigset_t stopSignal;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
    raise(SIGTSTP);
    // Continued.
    signal(SIGTSTP, onSuspend);
    takeTerminal();
    restored = 0;
    writeAll(kEnterSequence, std::strlen(kEnterSequence));
    if (activeScreen != nullptr) {
        writeAll(activeScreen->shownScreen(), activeScreen->shownScreenLength());
    }
    errno = savedErrno;
}

void installHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(sig, &action, nullptr);
    }
    struct sigaction suspend;
    std::memset(&suspend, 0, sizeof suspend);
    suspend.sa_handler = onSuspend;
    sigemptyset(&suspend.sa_mask);
    suspend.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &suspend, nullptr);
    // A closed terminal is noticed by the failing write, not by a signal.
    signal(SIGPIPE, SIG_IGN);
}

void restoreDefaultHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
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
    // Typed control characters echo as ^X, never as themselves.
    takeTerminal();
    installHandlers();
    setStopHandler(flushAndGiveBack);
    // Alternate screen, then the normal colours set explicitly and the screen
    // cleared in them.
    screen_.writeRaw(kEnterSequence);
    console_.assumeShown(7);
    clearScreen(console_);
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
