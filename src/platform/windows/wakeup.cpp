#include "platform/wakeup.h"

#include <windows.h>

namespace platform {

namespace {

// The event a wait is woken by, set until it is cleared, and what was noted:
// noted from the console's control handler, which runs on a thread of its
// own, and from the keyboard's reads, which take the resizes.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
HANDLE wakeEvent = nullptr;
volatile LONG resized = 0;
volatile LONG continued = 0;
volatile LONG suspendRefused = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

volatile LONG& noteOf(TerminalEvent event) {
    switch (event) {
        case TerminalEvent::Resized:
            return resized;
        case TerminalEvent::Continued:
            return continued;
        default:
            return suspendRefused;
    }
}

}  // namespace

// A resize comes among the keys (see input.cpp) and there is no stop to
// continue from: nothing to install.
Handle watchTerminalEvents() {
    if (wakeEvent == nullptr) {
        wakeEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    return wakeEvent != nullptr ? wakeEvent : kNoHandle;
}

void unwatchTerminalEvents() {}

void noteTerminalEvent(TerminalEvent event) {
    const DWORD savedError = ::GetLastError();
    ::InterlockedExchange(&noteOf(event), 1);
    if (wakeEvent != nullptr) {
        ::SetEvent(wakeEvent);
    }
    ::SetLastError(savedError);
}

bool takeTerminalEvent(TerminalEvent event) {
    return ::InterlockedExchange(&noteOf(event), 0) != 0;
}

void clearWakeup(Handle wakeup) {
    ::ResetEvent(wakeup);
}

}  // namespace platform
