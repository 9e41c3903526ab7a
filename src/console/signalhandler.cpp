/*
 * Fills a zeroed sigaction, so that no field reaches the system unset, and installs it.
 */
#include "console/signalhandler.h"

#include <signal.h>

#include <cstring>

void setSignalHandler(int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}
