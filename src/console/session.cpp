#include "console/session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "console/signalhandler.h"
#include "console/sizenotice.h"
#include "console/stop.h"
#include "console/terminalsize.h"
#include "console/wakeup.h"
#include "console/writeall.h"

const char* const kRestoreSequence = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// The alternate screen, in the normal colours.
const char* const kEnterSequence = "\x1b[?1049h\x1b[37;40m";

namespace {

// Home the cursor, erase the screen, erase the scrollback: the first frame.
constexpr const char* kFirstClear = "\x1b[H\x1b[2J\x1b[3J";

// State the signal handlers need; plain data, set before they are installed.
ScreenBuffer* activeScreen = nullptr;
Console* activeConsole = nullptr;
bool haveTermios = false;
bool ownEcho = false;      // the keyboard is read key by key
bool modelled = false;     // the screen is a model
bool noticeShown = false;  // the small-terminal notice is up
termios savedTermios;
volatile sig_atomic_t restored = 0;

// Once per taking of the terminal. With `mayBlock` false the restore sequence
// gets one try on a descriptor made non-blocking for it, so that a terminal
// nobody reads (Ctrl-S, a stalled link) cannot keep a signal from ending the
// game.
void giveTerminalBack(bool mayBlock = true) {
    if (restored) {
        return;
    }
    restored = 1;
    if (mayBlock) {
        writeAll(STDOUT_FILENO, kRestoreSequence, std::strlen(kRestoreSequence));
    } else {
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        if (flags >= 0) {
            ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
        }
        [[maybe_unused]] ssize_t ignored =
            ::write(STDOUT_FILENO, kRestoreSequence, std::strlen(kRestoreSequence));
        if (flags >= 0) {
            ::fcntl(STDOUT_FILENO, F_SETFL, flags);
        }
    }
    if (haveTermios) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    }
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
        // Key by key, no echo; the signal keys keep their signals.
        game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
        game.c_lflag |= ISIG;
        game.c_cc[VMIN] = 1;
        game.c_cc[VTIME] = 0;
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
// here.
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

// Called from the keyboard wait after a signal was noted.
void seeToSignals() {
    const bool continued = wakeup::takeContinued();
    const bool resized = wakeup::takeResized();
    if (!continued && !resized) {
        return;
    }
    if (continued) {
        takeTerminal();
        restored = 0;
        activeScreen->writeRaw(kEnterSequence);
    }
    const TerminalSize size = terminalSize(STDOUT_FILENO);
    activeScreen->resizeModel(size.width, size.height);
    if (noticeShown && !bigEnough(size)) {
        showNotice();
    }
    activeScreen->flushPending();
}

bool noticeDone() {
    return bigEnough(terminalSize(STDOUT_FILENO));
}

}  // namespace

TerminalSession::TerminalSession()
    : screen_(ScreenMode::Terminal, STDOUT_FILENO),
      keyboard_(STDIN_FILENO, &screen_, ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)),
      console_(screen_),
      oldOut_(std::cout.rdbuf(&screen_)),
      oldIn_(std::cin.rdbuf(&keyboard_)) {
    activeScreen = &screen_;
    activeConsole = &console_;
    restored = 0;
    modelled = ::isatty(STDOUT_FILENO);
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
        screen_.writeRaw(kFirstClear);
        const TerminalSize size = terminalSize(STDOUT_FILENO);
        screen_.painter().setCapabilities(terminalCapsFromEnvironment());
        screen_.useModel(size.width, size.height, 7);
        keyboard_.setWakeup(wakeup::install(), seeToSignals);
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
    }
    activeScreen = nullptr;
    activeConsole = nullptr;
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
}
