/*
 * Unlinks registered files when the process ends, provided the path still names the same file.
 * Registering notes the file's device and inode in one of four fixed slots and, the first time,
 * hooks the clean-up to exit; a path can be withdrawn before then.
 */
#include "console/removeonexit.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Plain data, filled before `used` is set, so that a handler that runs at
// any moment sees a slot whole or not at all.
struct Slot {
    char path[512];
    dev_t device;
    ino_t inode;
    volatile sig_atomic_t used;
};

Slot slots[4];
bool atExitSet = false;

}  // namespace

bool removeOnExit(const std::string& path) {
    struct stat st;
    // The terminating zero must fit too: 511 bytes are accepted, 512 refused. lstat looks at a
    // symbolic link itself, not its target.
    if (path.size() >= sizeof slots[0].path || ::lstat(path.c_str(), &st) != 0) {
        return false;
    }
    for (Slot& slot : slots) {
        if (slot.used) {
            continue;
        }
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.device = st.st_dev;
        slot.inode = st.st_ino;
        slot.used = 1;
        if (!atExitSet) {
            atExitSet = true;
            std::atexit(removeExitFiles);
        }
        return true;
    }
    return false;
}

void keepOnExit(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.used && path == slot.path) {
            slot.used = 0;
        }
    }
}

void removeExitFiles() {
    for (Slot& slot : slots) {
        if (!slot.used) {
            continue;
        }
        // Freed before the unlink, so that a second run, say at exit after a handler, skips this
        // slot.
        slot.used = 0;
        struct stat st;
        if (::lstat(slot.path, &st) == 0 && st.st_dev == slot.device && st.st_ino == slot.inode) {
            ::unlink(slot.path);
        }
    }
}
