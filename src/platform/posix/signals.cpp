/*
 * Runs registered steps when a signal ends the program, then exits with 128 plus the signal's
 * number, 130 for SIGINT. The first step added puts onEnding in place for the signals in kEndings,
 * and removing the last gives them their default action back.
 */
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/posix/handler.h"

namespace platform {

namespace {

constexpr int kEndings[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Signal-handler state: the steps an ending runs. Changed only with the
// endings blocked, so a handler never sees a list half changed.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
EndingStep steps[kMaxEndingSteps] = {};
volatile sig_atomic_t stepCount = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void onEnding(int sig) {
    // The step added last runs first, as destructors do.
    for (int i = stepCount - 1; i >= 0; --i) {
        steps[i]();
    }
    ::_exit(128 + sig);
}

// Blocks the endings for the life of the object.
class EndingsHeld {
  public:
    EndingsHeld() {
        sigset_t endings;
        sigemptyset(&endings);
        for (int sig : kEndings) {
            sigaddset(&endings, sig);
        }
        // The old mask is kept and later restored whole, so an ending that was already blocked
        // stays blocked.
        sigprocmask(SIG_BLOCK, &endings, &before_);
    }
    ~EndingsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingsHeld(const EndingsHeld&) = delete;
    EndingsHeld& operator=(const EndingsHeld&) = delete;

  private:
    sigset_t before_;
};

}  // namespace

void addEndingStep(EndingStep step) {
    const EndingsHeld held;
    for (int i = 0; i < stepCount; ++i) {
        if (steps[i] == step) {
            return;
        }
    }
    if (stepCount == kMaxEndingSteps) {
        return;
    }
    steps[stepCount] = step;
    stepCount = stepCount + 1;
    if (stepCount == 1) {
        for (int sig : kEndings) {
            posix::setSignalHandler(sig, onEnding, false);
        }
    }
}

void removeEndingStep(EndingStep step) {
    const EndingsHeld held;
    int kept = 0;
    for (int i = 0; i < stepCount; ++i) {
        if (steps[i] != step) {
            // Closes the gaps in place: `kept` never passes `i`, so no step is overwritten before
            // it is read.
            steps[kept++] = steps[i];
        }
    }
    const bool hadSteps = stepCount > 0;
    stepCount = kept;
    // With no steps to begin with, the signals' actions are left alone, as onEnding was not in
    // place.
    if (hadSteps && kept == 0) {
        for (int sig : kEndings) {
            posix::setDefaultAction(sig);
        }
    }
}

void ignoreBrokenPipes() {
    // A write to a pipe without a reader then fails with EPIPE instead of ending the program.
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
