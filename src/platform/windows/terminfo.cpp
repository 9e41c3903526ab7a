// The terminfo calls of the console's terminal capabilities, on a system that
// has no terminfo database (see terminfo/term.h).
#include <string>

#include "platform/windows/terminfo/term.h"

TERMINAL* cur_term = nullptr;

// No terminal type is ever found: ERR, with the error setupterm gives for a
// type missing from the database.
int setupterm(const char*, int, int* error) {
    if (error != nullptr) {
        *error = 0;
    }
    return ERR;
}

TERMINAL* set_curterm(TERMINAL* terminal) {
    TERMINAL* before = cur_term;
    cur_term = terminal;
    return before;
}

int del_curterm(TERMINAL*) {
    return ERR;
}

int tigetflag(const char*) {
    return -1;  // not a capability of any terminal here
}

int tigetnum(const char*) {
    return -2;
}

char* tigetstr(const char*) {
    return reinterpret_cast<char*>(-1);
}

// A string with no parameters, as every fixed string of the xterm-like set
// is, comes back as it is, "%%" as one "%"; one that takes parameters is not
// expanded here (null), since only the database's own strings would.
char* tiparm(const char* text, ...) {
    static thread_local std::string expanded;
    expanded.clear();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '%') {
            if (p[1] != '%') {
                return nullptr;
            }
            ++p;
        }
        expanded += *p;
    }
    return &expanded[0];
}
