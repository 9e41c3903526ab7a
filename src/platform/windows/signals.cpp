#include "platform/signals.h"

#include <windows.h>

namespace platform {

namespace {

// The console's control handler runs on a thread of its own: the steps are
// changed and run under one lock, so that it never sees a list half changed.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
SRWLOCK stepsLock = SRWLOCK_INIT;
EndingStep steps[kMaxEndingSteps] = {};
int stepCount = 0;
LPTOP_LEVEL_EXCEPTION_FILTER filterBefore = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void runSteps() {
    for (int i = stepCount - 1; i >= 0; --i) {
        steps[i]();
    }
}

// The statuses a shell gives the signals these stand for: Ctrl-C as
// SIGINT, Ctrl-Break as Ctrl-\ (SIGQUIT), the window closed as a hang-up,
// a logoff or shutdown as a request to terminate.
DWORD statusOf(DWORD control) {
    switch (control) {
        case CTRL_C_EVENT:
            return 130;
        case CTRL_BREAK_EVENT:
            return 131;
        case CTRL_CLOSE_EVENT:
            return 129;
        default:
            return 143;
    }
}

BOOL WINAPI onControl(DWORD control) {
    ::AcquireSRWLockExclusive(&stepsLock);
    if (stepCount == 0) {
        ::ReleaseSRWLockExclusive(&stepsLock);
        return FALSE;  // the last step went meanwhile: the default action
    }
    runSteps();
    // At once, as _exit: nothing of the program's runs after the steps.
    ::TerminateProcess(::GetCurrentProcess(), statusOf(control));
    return TRUE;
}

// A crash: the steps give the console back, and the crash goes on as it
// would have.
LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
    if (::TryAcquireSRWLockExclusive(&stepsLock)) {
        runSteps();
        ::ReleaseSRWLockExclusive(&stepsLock);
    }
    return filterBefore != nullptr ? filterBefore(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void addEndingStep(EndingStep step) {
    ::AcquireSRWLockExclusive(&stepsLock);
    bool known = false;
    for (int i = 0; i < stepCount; ++i) {
        known = known || steps[i] == step;
    }
    const bool first = !known && stepCount == 0;
    if (!known && stepCount < kMaxEndingSteps) {
        steps[stepCount++] = step;
    }
    ::ReleaseSRWLockExclusive(&stepsLock);
    // Outside the lock, which the handler may be waiting for while the
    // system holds its list of handlers.
    if (first) {
        ::SetConsoleCtrlHandler(onControl, TRUE);
        filterBefore = ::SetUnhandledExceptionFilter(onCrash);
    }
}

void removeEndingStep(EndingStep step) {
    ::AcquireSRWLockExclusive(&stepsLock);
    int kept = 0;
    for (int i = 0; i < stepCount; ++i) {
        if (steps[i] != step) {
            steps[kept++] = steps[i];
        }
    }
    const bool last = stepCount > 0 && kept == 0;
    stepCount = kept;
    ::ReleaseSRWLockExclusive(&stepsLock);
    if (last) {
        ::SetConsoleCtrlHandler(onControl, FALSE);
        ::SetUnhandledExceptionFilter(filterBefore);
        filterBefore = nullptr;
    }
}

// A write to a pipe whose reader has gone fails as a write here; there is
// no signal to ignore.
void ignoreBrokenPipes() {}

}  // namespace platform
