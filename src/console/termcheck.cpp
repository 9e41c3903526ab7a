/*
 * Judges a terminal by its TERM value alone: unset, empty and "dumb" are turned down with a
 * reason, and any other name passes.
 */
#include "console/termcheck.h"

#include <cstdlib>

#include "platform/handle.h"
#include "platform/terminal.h"

std::string termProblem(const char* term) {
    std::string why;
    if (term == nullptr) {
        why = "TERM is not set, so the terminal's type is unknown";
    } else if (*term == '\0') {
        why = "TERM is empty, so the terminal's type is unknown";
    } else if (std::string(term) == "dumb") {
        why = "TERM is \"dumb\", a terminal that cannot move the cursor or show colours";
    } else {
        // Still empty here, which means no problem.
        return why;
    }
    return why +
           ": the game cannot run here, as it moves the cursor and draws in colour (set TERM, "
           "e.g. TERM=xterm-256color)";
}

std::string terminalProblem() {
    // Asked before TERM is read, so that a pipe passes even with TERM unset.
    if (!platform::isTerminal(platform::standardOutput())) {
        return std::string();
    }
    return termProblem(std::getenv("TERM"));
}
