#include "console/session.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "console/jobcontrol.h"
#include "console/keybykey.h"
#include "console/signalhandler.h"
#include "console/sizenotice.h"
#include "console/stop.h"
#include "console/suspendnotice.h"
#include "console/terminalsize.h"
#include "console/wakeup.h"
#include "console/writeall.h"

const char* const kRestoreSequence = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// The alternate screen, in the normal colours.
const char* const kEnterSequence = "\x1b[?1049h\x1b[37;40m";

namespace {

// State the signal handlers need; plain data, set before they are installed.
ScreenBuffer* activeScreen = nullptr;
Console* activeConsole = nullptr;
bool haveTermios = false;
bool ownEcho = false;      // the keyboard is read key by key
bool modelled = false;     // the screen is a model
bool noticeShown = false;  // the small-terminal notice is up
int wakeFd = -1;           // the wakeup pipe the keyboard wait polls
termios savedTermios;
volatile sig_atomic_t restored = 0;

// Once per taking of the terminal (see ::giveTerminalBack in keybykey.h).
void giveTerminalBack(bool mayBlock = true) {
    if (restored) {
        return;
    }
    restored = 1;
    ::giveTerminalBack(haveTermios ? &savedTermios : nullptr, mayBlock);
}

void flushAndGiveBack() {
    // The model's last frame would be gone with the alternate screen at once.
    if (activeScreen != nullptr && !modelled) {
        activeScreen->flushPending();
    }
    giveTerminalBack();
}

void takeTerminal() {
    if (!haveTermios) {
        return;
    }
    termios game = savedTermios;
    if (ownEcho) {
        game = keyByKey(savedTermios);
    } else {
        // Typed control characters echo as ^X, never as themselves.
        game.c_lflag |= ECHOCTL;
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &game);
}

// A signal that ends the game: one try at giving the terminal back, and out.
extern "C" void onSignal(int sig) {
    giveTerminalBack(false);
    ::_exit(sig == SIGINT ? 130 : 128 + sig);
}

// Ctrl-Z: the shell gets its own screen and colours back while the game is
// stopped. When it goes on, the keyboard wait repaints the screen (noted by
// the SIGCONT handler); without a model the alternate screen is taken back
// here. Where the stop would be dropped (no shell could take the game back),
// the terminal is kept as it is and the keyboard wait says so.
extern "C" void onSuspend(int) {
    const int savedErrno = errno;
    if (!canBeSuspended()) {
        wakeup::noteSuspendRefused();
        errno = savedErrno;
        return;
    }
    // One try, as for the signals that end the game: with output stopped
    // (Ctrl-S) a blocking write would keep the stop from ever happening.
    giveTerminalBack(false);
    signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs; let the stop through.
    sigset_t stopSignal;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
    raise(SIGTSTP);
    // Continued.
    signal(SIGTSTP, onSuspend);
    if (!modelled) {
        takeTerminal();
        restored = 0;
        writeAll(STDOUT_FILENO, kEnterSequence, std::strlen(kEnterSequence));
    }
    errno = savedErrno;
}

void installHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        setSignalHandler(sig, onSignal, 0);
    }
    setSignalHandler(SIGTSTP, onSuspend, SA_RESTART);
    // A closed terminal is noticed by the failing write, not by a signal.
    signal(SIGPIPE, SIG_IGN);
}

void restoreDefaultHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        signal(sig, SIG_DFL);
    }
}

void showNotice() {
    clearScreen(*activeConsole);
    std::ostream out(activeScreen);
    out << sizeNotice(terminalSize(STDOUT_FILENO));
    out.flush();
}

// A Ctrl-Z that could not suspend the game: one line on the bottom row, over
// the screen as it was, until the next key (or signal), when every cell is
// painted again from the model.
void showSuspendRefused() {
    const TerminalSize size = terminalSize(STDOUT_FILENO);
    activeScreen->writeRaw(suspendNotice(size));
    activeScreen->flushPending();
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (::poll(waits, wakeFd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) {
    }
}

// Called from the keyboard wait after a signal was noted.
void seeToSignals() {
    const bool continued = wakeup::takeContinued();
    const bool resized = wakeup::takeResized();
    const bool refused = wakeup::takeSuspendRefused();
    if (!continued && !resized && !refused) {
        return;
    }
    if (continued) {
        takeTerminal();
        restored = 0;
        activeScreen->writeRaw(kEnterSequence);
    }
    if (refused && !continued) {
        showSuspendRefused();
    }
    const TerminalSize size = terminalSize(STDOUT_FILENO);
    activeScreen->resize(size.width, size.height);
    if (noticeShown && !bigEnough(size)) {
        showNotice();
    }
    activeScreen->flushPending();
}

bool noticeDone() {
    return bigEnough(terminalSize(STDOUT_FILENO));
}

}  // namespace

int terminalWakeFd() {
    return activeScreen != nullptr ? wakeFd : -1;
}

void seeToTerminal() {
    if (wakeFd < 0 || activeScreen == nullptr) {
        return;
    }
    char noted[64];
    while (::read(wakeFd, noted, sizeof noted) > 0) {
    }
    seeToSignals();
}

TerminalSession::TerminalSession(Charset charset)
    : screen_(::isatty(STDOUT_FILENO) ? ScreenMode::Model : ScreenMode::Stream, STDOUT_FILENO,
              charset),
      keyboard_(STDIN_FILENO, &screen_, ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)),
      console_(screen_, &keyboard_),
      oldOut_(std::cout.rdbuf(&screen_)),
      oldIn_(std::cin.rdbuf(&keyboard_)) {
    activeScreen = &screen_;
    activeConsole = &console_;
    restored = 0;
    modelled = screen_.mode() == ScreenMode::Model;
    ownEcho = modelled && ::isatty(STDIN_FILENO);
    haveTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    takeTerminal();
    installHandlers();
    setStopHandler(flushAndGiveBack);
    // Alternate screen, then the normal colours set explicitly and the screen
    // cleared in them.
    screen_.writeRaw(kEnterSequence);
    console_.assumeShown(7);
    if (modelled) {
        screen_.writeRaw(kClearSequence);
        const TerminalSize size = terminalSize(STDOUT_FILENO);
        screen_.setCapabilities(terminalCapsFromEnvironment());
        screen_.resize(size.width, size.height);
        screen_.assumeCleared(7);
        wakeFd = wakeup::install();
        keyboard_.setWakeup(wakeFd, seeToSignals);
        // Typed input only: piped input is not the player's to spend on it.
        if (ownEcho && !bigEnough(size)) {
            noticeShown = true;
            showNotice();
            keyboard_.awaitReturn(noticeDone);
            noticeShown = false;
        }
    }
    clearScreen(console_);
}

TerminalSession::~TerminalSession() {
    std::cout.flush();
    flushAndGiveBack();
    setStopHandler(nullptr);
    restoreDefaultHandlers();
    if (modelled) {
        wakeup::uninstall();
        wakeFd = -1;
    }
    activeScreen = nullptr;
    activeConsole = nullptr;
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
}
