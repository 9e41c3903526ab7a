#include "platform/terminaltypes.h"

// Windows keeps no database of terminal types: none is ever found, and the
// console's virtual-terminal mode reads the xterm-like set.

namespace platform {

bool openTerminalType(const char*) {
    return false;
}

void closeTerminalType() {}

bool terminalFlag(const char*) {
    return false;
}

int terminalNumber(const char*) {
    return -1;
}

const char* terminalString(const char*) {
    return nullptr;
}

// Only the database's own strings take parameters; a fixed one comes back as
// it is, "%%" as one "%", and one that takes parameters cannot be filled.
std::string withParameters(const char* text, int, int) {
    std::string filled;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '%') {
            if (p[1] != '%') {
                return std::string();
            }
            ++p;
        }
        filled += *p;
    }
    return filled;
}

}  // namespace platform
