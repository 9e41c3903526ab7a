/*
 * Takes the launcher's name from the environment whole or not at all: one unlisted character makes
 * the fixed name replace it.
 */
#include "seats/launcher.h"

#include <cstdlib>
#include <cstring>

namespace {

bool plainCommand(const char* told) {
    const std::size_t length = std::strlen(told);
    if (length == 0 || length > kMaxLauncherLength || told[0] == '-') {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c = told[i];
        // Spelled-out ranges keep the locale out of it; a space fails, so "scripts/play x" gives
        // "murk".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+' ||
                           c == '/';
        if (!plain) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string launcherCommand(const char* told) {
    // The null test comes first: getenv gives null for an unset variable, which strlen must not
    // get.
    return told != nullptr && plainCommand(told) ? std::string(told) : std::string("murk");
}

std::string launcherCommand() {
    return launcherCommand(std::getenv(kLauncherVariable));
}
