/*
 * Carries terminal events from signal handlers to a wait through a non-blocking self-pipe and one
 * flag per event. noteTerminalEvent sets the flag, then writes a byte; the woken side drains the
 * pipe with clearWakeup and reads the flags with takeTerminalEvent. Draining comes first: done
 * last, it could swallow the byte of an event noted after the flags were taken.
 */
#include "platform/wakeup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/handler.h"

namespace platform {

namespace {

// Signal-handler state: the self-pipe the handlers write a byte into, and
// what each noted. Set up before the handlers are installed.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t suspendRefused = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

volatile sig_atomic_t& noteOf(TerminalEvent event) {
    switch (event) {
        case TerminalEvent::Resized:
            return resized;
        case TerminalEvent::Continued:
            return continued;
        default:
            return suspendRefused;
    }
}

void wake() {
    if (pipeEnds[1] >= 0) {
        const char noted = 1;
        // A full pipe makes this fail instead of blocking the handler; the bytes already in it
        // wake the wait anyway.
        [[maybe_unused]] ssize_t ignored = ::write(pipeEnds[1], &noted, 1);
    }
}

extern "C" void onWake(int sig) {
    noteTerminalEvent(sig == SIGWINCH ? TerminalEvent::Resized : TerminalEvent::Continued);
}

}  // namespace

Handle watchTerminalEvents() {
    if (pipeEnds[0] < 0) {
        if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
            pipeEnds[0] = pipeEnds[1] = -1;
            return kNoHandle;
        }
    }
    posix::setSignalHandler(SIGWINCH, onWake, true);
    posix::setSignalHandler(SIGCONT, onWake, true);
    return pipeEnds[0];
}

void unwatchTerminalEvents() {
    posix::setDefaultAction(SIGWINCH);
    posix::setDefaultAction(SIGCONT);
}

void noteTerminalEvent(TerminalEvent event) {
    // The write may change errno, which the code a signal interrupted may be about to read.
    const int savedErrno = errno;
    noteOf(event) = 1;
    wake();
    errno = savedErrno;
}

bool takeTerminalEvent(TerminalEvent event) {
    volatile sig_atomic_t& note = noteOf(event);
    const bool was = note != 0;
    note = 0;
    return was;
}

void clearWakeup(Handle wakeup) {
    char noted[64];
    // Several events may have left several bytes; on the empty pipe read returns -1 and ends the
    // loop.
    while (::read(wakeup, noted, sizeof noted) > 0) {
    }
}

}  // namespace platform
