/*
 * Each noted event sets its flag and then writes a byte to a non-blocking pipe, whose reading end
 * install hands out for polling. The take functions report and clear the flags.
 */
#include "console/wakeup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "console/signalhandler.h"

namespace {

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t suspendRefused = 0;

void wake() {
    if (pipeEnds[1] >= 0) {
        const char noted = 1;
        // A full pipe refuses the byte, but its unread bytes already make the reading end ready.
        [[maybe_unused]] ssize_t ignored = ::write(pipeEnds[1], &noted, 1);
    }
}

extern "C" void onWake(int sig) {
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    if (sig == SIGWINCH) {
        resized = 1;
    } else {
        continued = 1;
    }
    // The flag is set first, so whoever the byte wakes finds it.
    wake();
    errno = savedErrno;
}

}  // namespace

namespace wakeup {

int install() {
    // A repeated install reuses the pipe, which uninstall leaves open.
    if (pipeEnds[0] < 0) {
        if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
            pipeEnds[0] = pipeEnds[1] = -1;
            return -1;
        }
    }
    setSignalHandler(SIGWINCH, onWake, SA_RESTART);
    setSignalHandler(SIGCONT, onWake, SA_RESTART);
    return pipeEnds[0];
}

void uninstall() {
    signal(SIGWINCH, SIG_DFL);
    signal(SIGCONT, SIG_DFL);
}

bool takeResized() {
    const bool was = resized != 0;
    resized = 0;
    return was;
}

bool takeContinued() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}

void noteSuspendRefused() {
    const int savedErrno = errno;
    suspendRefused = 1;
    wake();
    errno = savedErrno;
}

bool takeSuspendRefused() {
    const bool was = suspendRefused != 0;
    suspendRefused = 0;
    return was;
}

}  // namespace wakeup
