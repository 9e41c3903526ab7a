#include "platform/playerfolder.h"

// The launchers start the game in the player's folder and name it for
// --help themselves.

namespace platform {

std::string playerFolderHelp() {
    return "";
}

bool enterPlayerFolder(std::string&) {
    return true;
}

}  // namespace platform
