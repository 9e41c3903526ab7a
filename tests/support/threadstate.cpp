/*
 * Reads what the kernel reports about a thread of this process under /proc/self/task, and offers a
 * bounded wait to go with it. A file that cannot be read comes back as an empty string, which the
 * callers turn into false or -1.
 */
#include "support/threadstate.h"

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string taskFile(pid_t tid, const char* name) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

pid_t threadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

bool blockedInPoll(pid_t tid) {
    // The state follows the command name, which ends at the last ')'.
    const std::string stat = taskFile(tid, "stat");
    const size_t close = stat.rfind(')');
    // In "12 (a) b) S 1" the last ')' is followed by a space and then the state, hence close + 2;
    // 'S' is an interruptible sleep.
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') {
        return false;
    }
    // "running", or the number of the system call the thread sleeps in.
    std::istringstream call(taskFile(tid, "syscall"));
    long number = -1;
    if (!(call >> number)) {
        return false;
    }
#ifdef SYS_poll
    if (number == SYS_poll) {
        return true;
    }
#endif
    return number == SYS_ppoll;
}

long voluntarySwitches(pid_t tid) {
    std::istringstream status(taskFile(tid, "status"));
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        // Matching from the start of the line keeps "nonvoluntary_ctxt_switches:" out.
        if (line.compare(0, key.size(), key) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

int bytesWaiting(int fd) {
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

bool waitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        // The deadline is looked at only after the condition has failed, so even a limit of zero
        // gives it one try.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
