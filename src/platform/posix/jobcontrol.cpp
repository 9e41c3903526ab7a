#include "platform/jobcontrol.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/handler.h"

namespace platform {

namespace {

// Signal-handler state: what Ctrl-Z calls.
void (*suspendHandler)() = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void onStop(int) {
    const int savedErrno = errno;
    if (suspendHandler != nullptr) {
        suspendHandler();
    }
    errno = savedErrno;
}

// The parent of `pid`, from /proc/<pid>/stat; -1 when it cannot be told.
// Written with system calls alone, for a signal handler.
pid_t parentOf(pid_t pid) {
    char path[32] = "/proc/";
    char digits[16];
    int count = 0;
    for (pid_t left = pid; left > 0 && count < 15; left /= 10) {
        digits[count++] = static_cast<char>('0' + left % 10);
    }
    int at = 6;
    while (count > 0) {
        path[at++] = digits[--count];
    }
    for (const char* c = "/stat"; *c != '\0'; ++c) {
        path[at++] = *c;
    }
    path[at] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat);
    ::close(fd);
    if (got <= 0) {
        return -1;
    }
    // "pid (name) state ppid ...": the name may hold anything, so the last
    // parenthesis ends it.
    ssize_t close = got - 1;
    while (close >= 0 && stat[close] != ')') {
        --close;
    }
    ssize_t i = close + 2;  // the state
    if (close < 0 || i + 2 >= got) {
        return -1;
    }
    i += 2;
    pid_t parent = 0;
    for (; i < got && stat[i] >= '0' && stat[i] <= '9'; ++i) {
        parent = parent * 10 + (stat[i] - '0');
    }
    return parent;
}

}  // namespace

bool canBeSuspended() {
    const pid_t group = ::getpgrp();
    const pid_t session = ::getsid(0);
    pid_t parent = ::getppid();
    for (int depth = 0; depth < 64 && parent > 0; ++depth) {
        const pid_t parentGroup = ::getpgid(parent);
        if (parentGroup < 0) {
            return false;  // the parent is gone
        }
        if (parentGroup != group) {
            return ::getsid(parent) == session;
        }
        parent = parentOf(parent);
    }
    return false;
}

void catchSuspend(void (*onSuspend)()) {
    suspendHandler = onSuspend;
    if (onSuspend != nullptr) {
        posix::setSignalHandler(SIGTSTP, onStop, true);
    } else {
        posix::setDefaultAction(SIGTSTP);
    }
}

void stopForJobControl() {
    posix::setDefaultAction(SIGTSTP);
    // The signal is blocked while its handler runs; let the stop through.
    sigset_t stopSignal;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
    raise(SIGTSTP);
    // Continued.
    posix::setSignalHandler(SIGTSTP, onStop, true);
}

}  // namespace platform
