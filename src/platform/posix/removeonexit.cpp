#include "platform/removeonexit.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/signals.h"

namespace platform {

namespace {

// Plain data, filled before `used` is set, so that a handler that runs at
// any moment sees a slot whole or not at all.
struct Slot {
    char path[512];
    dev_t device;
    ino_t inode;
    volatile sig_atomic_t used;
};

// Signal-handler state: the files the handlers remove.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Slot slots[4];
bool atExitSet = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// A crash: the files go, and the signal does what it would have done.
extern "C" void onFatalSignal(int sig) {
    removeExitFiles();
    ::raise(sig);  // delivered as the handler returns, the default action in place again
}

// Left to a handler already there, such as a sanitizer's.
void removeOnFatalSignals() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace

bool removeOnExit(const std::string& path) {
    struct stat st;
    if (path.size() >= sizeof slots[0].path || ::lstat(path.c_str(), &st) != 0) {
        return false;
    }
    for (Slot& slot : slots) {
        if (slot.used) {
            continue;
        }
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.device = st.st_dev;
        slot.inode = st.st_ino;
        slot.used = 1;
        if (!atExitSet) {
            atExitSet = true;
            std::atexit(removeExitFiles);
            addEndingStep(removeExitFiles);
            removeOnFatalSignals();
        }
        return true;
    }
    return false;
}

void keepOnExit(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.used && path == slot.path) {
            slot.used = 0;
        }
    }
}

void removeExitFiles() {
    for (Slot& slot : slots) {
        if (!slot.used) {
            continue;
        }
        slot.used = 0;
        struct stat st;
        if (::lstat(slot.path, &st) == 0 && st.st_dev == slot.device && st.st_ino == slot.inode) {
            ::unlink(slot.path);
        }
    }
}

}  // namespace platform
