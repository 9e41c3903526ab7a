#include "console/session.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "console/giveback.h"
#include "console/sizenotice.h"
#include "console/stop.h"
#include "console/suspendnotice.h"
#include "console/terminalsize.h"
#include "platform/jobcontrol.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/wait.h"
#include "platform/wakeup.h"

const char* const kRestoreSequence = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// The alternate screen, in the normal colours.
const char* const kEnterSequence = "\x1b[?1049h\x1b[37;40m";

namespace {

// Signal-handler state: what the handlers that end or stop the game need;
// plain data, set before they are installed.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
ScreenBuffer* activeScreen = nullptr;
Console* activeConsole = nullptr;
bool ownEcho = false;                               // the keyboard is read key by key
bool modelled = false;                              // the screen is a model
bool noticeShown = false;                           // the small-terminal notice is up
platform::Handle wakeHandle = platform::kNoHandle;  // what wakes the keyboard wait
volatile std::sig_atomic_t restored = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// Once per taking of the terminal (see restoreTerminal in giveback.h).
void giveTerminalBack(bool mayBlock = true) {
    if (restored) {
        return;
    }
    restored = 1;
    restoreTerminal(mayBlock);
}

void flushAndGiveBack() {
    // The model's last frame would be gone with the alternate screen at once.
    if (activeScreen != nullptr && !modelled) {
        activeScreen->flushPending();
    }
    giveTerminalBack();
}

void takeTerminal() {
    platform::setKeyboardMode(ownEcho ? platform::KeyboardMode::KeyByKey
                                      : platform::KeyboardMode::Lines);
}

// A signal that ends the game: one try at giving the terminal back before it
// goes.
void giveBackAtEnding() {
    giveTerminalBack(false);
}

// Ctrl-Z: the shell gets its own screen and colours back while the game is
// stopped. When it goes on, the keyboard wait repaints the screen (noted by
// a Continued event); without a model the alternate screen is taken back
// here. Where the stop would be dropped (no shell could take the game back),
// the terminal is kept as it is and the keyboard wait says so.
void onSuspend() {
    if (!platform::canBeSuspended()) {
        platform::noteTerminalEvent(platform::TerminalEvent::SuspendRefused);
        return;
    }
    // One try, as for the signals that end the game: with output stopped
    // (Ctrl-S) a blocking write would keep the stop from ever happening.
    giveTerminalBack(false);
    platform::stopForJobControl();
    if (!modelled) {
        takeTerminal();
        restored = 0;
        platform::writeAll(platform::standardOutput(), kEnterSequence, std::strlen(kEnterSequence));
    }
}

void installHandlers() {
    platform::addEndingStep(giveBackAtEnding);
    platform::catchSuspend(onSuspend);
    // A closed terminal is noticed by the failing write, not by a signal.
    platform::ignoreBrokenPipes();
}

void restoreDefaultHandlers() {
    platform::removeEndingStep(giveBackAtEnding);
    platform::catchSuspend(nullptr);
}

void showNotice() {
    clearScreen(*activeConsole);
    std::ostream out(activeScreen);
    out << sizeNotice(terminalSize(platform::standardOutput()));
    out.flush();
}

// A Ctrl-Z that could not suspend the game: one line on the bottom row, over
// the screen as it was, until the next key (or signal), when every cell is
// painted again from the model.
void showSuspendRefused() {
    const TerminalSize size = terminalSize(platform::standardOutput());
    activeScreen->writeRaw(suspendNotice(size));
    activeScreen->flushPending();
    platform::Waited waits[2] = {{platform::standardInput(), platform::kReadable, 0},
                                 {wakeHandle, platform::kReadable, 0}};
    const size_t count = wakeHandle != platform::kNoHandle ? 2 : 1;
    while (platform::waitFor(waits, count, -1) < 0 && errno == EINTR) {
    }
}

// Called from the keyboard wait after a signal was noted.
void seeToSignals() {
    const bool continued = platform::takeTerminalEvent(platform::TerminalEvent::Continued);
    const bool resized = platform::takeTerminalEvent(platform::TerminalEvent::Resized);
    const bool refused = platform::takeTerminalEvent(platform::TerminalEvent::SuspendRefused);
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
    const TerminalSize size = terminalSize(platform::standardOutput());
    activeScreen->resize(size.width, size.height);
    if (noticeShown && !bigEnough(size)) {
        showNotice();
    }
    activeScreen->flushPending();
}

bool noticeDone() {
    return bigEnough(terminalSize(platform::standardOutput()));
}

}  // namespace

platform::Handle terminalWakeFd() {
    return activeScreen != nullptr ? wakeHandle : platform::kNoHandle;
}

void seeToTerminal() {
    if (wakeHandle == platform::kNoHandle || activeScreen == nullptr) {
        return;
    }
    platform::clearWakeup(wakeHandle);
    seeToSignals();
}

TerminalSession::TerminalSession(Charset charset)
    : screen_(
          platform::isTerminal(platform::standardOutput()) ? ScreenMode::Model : ScreenMode::Stream,
          platform::standardOutput(), charset),
      keyboard_(platform::standardInput(), &screen_,
                platform::isTerminal(platform::standardInput()) &&
                    platform::isTerminal(platform::standardOutput())),
      console_(screen_, &keyboard_),
      oldOut_(std::cout.rdbuf(&screen_)),
      oldIn_(std::cin.rdbuf(&keyboard_)) {
    activeScreen = &screen_;
    activeConsole = &console_;
    restored = 0;
    modelled = screen_.mode() == ScreenMode::Model;
    ownEcho = modelled && platform::isTerminal(platform::standardInput());
    platform::saveTerminalModes();
    takeTerminal();
    installHandlers();
    setStopHandler(flushAndGiveBack);
    // Alternate screen, then the normal colours set explicitly and the screen
    // cleared in them.
    screen_.writeRaw(kEnterSequence);
    console_.assumeShown(7);
    if (modelled) {
        screen_.writeRaw(kClearSequence);
        const TerminalSize size = terminalSize(platform::standardOutput());
        screen_.setCapabilities(terminalCapsFromEnvironment());
        screen_.resize(size.width, size.height);
        screen_.assumeCleared(7);
        wakeHandle = platform::watchTerminalEvents();
        keyboard_.setWakeup(wakeHandle, seeToSignals);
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
        platform::unwatchTerminalEvents();
        wakeHandle = platform::kNoHandle;
    }
    activeScreen = nullptr;
    activeConsole = nullptr;
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
}
