#pragma once

#include <string>

#include "platform/users.h"

// The folders hosted games meet in (seats/seatfolder.h): who owns an entry
// there, its group and its permissions. The permissions are the POSIX mode
// bits, 07777, the sticky bit among them: a system without such bits has no
// seats. Listing a folder and removing an entry are the files' (files.h).

namespace platform {

enum class EntryKind { Folder, Socket, Other };

struct EntryStatus {
    EntryKind kind = EntryKind::Other;
    UserId owner = 0;
    GroupId group = 0;
    unsigned permissions = 0;
    long long modified = 0;  // seconds since 1970, as std::time_t counts them
};

// The entry at `path` itself: a link is told as Other, not followed.
bool entryStatus(const std::string& path, EntryStatus& status);

enum class FolderMade { Made, AlreadyThere, Failed };

// Makes a folder at `path`, its owner's alone until it is given `group` (when
// `group` >= 0) and `permissions`, on the folder itself, never through a name
// someone could swap meanwhile. Failed: errno says why; a folder made whose
// group or permissions could not be given stays as it is.
FolderMade makeFolder(const std::string& path, long group, unsigned permissions);

// Gives the folder at `path` `permissions`, when it is a folder (not a link)
// whose owner, group and permissions are still those of `expected`: the
// folder changed is the one that was looked at.
bool changeFolderPermissions(const std::string& path, const EntryStatus& expected,
                             unsigned permissions);

}  // namespace platform
