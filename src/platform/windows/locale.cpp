#include "platform/locale.h"

namespace platform {

// The console's code pages are set to UTF-8 while the game has it (see
// terminal.cpp), whatever the user's own: its screen takes UTF-8.
std::string userLocaleCodeset() {
    return "UTF-8";
}

}  // namespace platform
