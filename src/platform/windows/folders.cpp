#include "platform/folders.h"

#include <cerrno>

// The seats' folders: the Windows build has no seats yet (see sockets.cpp).

namespace platform {

bool entryStatus(const std::string&, EntryStatus&) {
    errno = ENOSYS;
    return false;
}

FolderMade makeFolder(const std::string&, long, unsigned) {
    errno = ENOSYS;
    return FolderMade::Failed;
}

bool changeFolderPermissions(const std::string&, const EntryStatus&, unsigned) {
    errno = ENOSYS;
    return false;
}

}  // namespace platform
