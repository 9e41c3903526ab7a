#include "platform/jobcontrol.h"

// Windows' consoles have no job control: Ctrl-Z is a key like the others,
// and nothing stops the game.

namespace platform {

bool canBeSuspended() {
    return false;
}

void catchSuspend(void (*)()) {}

void stopForJobControl() {}

}  // namespace platform
