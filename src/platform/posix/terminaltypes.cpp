#include "platform/terminaltypes.h"

#include <curses.h>
#include <term.h>

namespace platform {

namespace {

// The entry the program had before one was opened here (none, in the
// game): the library keeps one entry current, a global of its own.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
TERMINAL* before = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

bool openTerminalType(const char* term) {
    before = cur_term;
    int error = 0;
    if (setupterm(term, -1, &error) != OK) {
        set_curterm(before);
        return false;
    }
    return true;
}

void closeTerminalType() {
    del_curterm(cur_term);
    set_curterm(before);
}

bool terminalFlag(const char* name) {
    return tigetflag(name) > 0;
}

int terminalNumber(const char* name) {
    const int value = tigetnum(name);
    return value < 0 ? -1 : value;
}

const char* terminalString(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

std::string withParameters(const char* text, int first, int second) {
    const char* result = tiparm(text, first, second);
    return result == nullptr ? std::string() : std::string(result);
}

}  // namespace platform
