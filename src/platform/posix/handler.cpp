/*
 * Sets a signal's action for the other POSIX files, using sigaction so that a handler stays in
 * place after it has run.
 */
#include "platform/posix/handler.h"

#include <signal.h>

#include <cstring>

namespace platform::posix {

void setSignalHandler(int sig, void (*handler)(int), bool restart) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = restart ? SA_RESTART : 0;
    sigaction(sig, &action, nullptr);
}

void setDefaultAction(int sig) {
    signal(sig, SIG_DFL);
}

}  // namespace platform::posix
