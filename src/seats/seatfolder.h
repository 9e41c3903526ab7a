#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/users.h"

// Where hosted games put their sockets, and how a seat finds them.
//
// A host's socket lives in a folder of the host's own: mode 0700, in the
// runtime folder the system gives the user ($XDG_RUNTIME_DIR/murk) or else
// <tmp>/murk-<uid>. A game opened to a group lives in <tmp>/murk-<uid>.<gid>,
// mode 01770, group <gid>: the user's runtime folder is the user's alone, and
// the sticky bit keeps members from removing or renaming the host's socket.
// A folder that is there already is used only if it is a real folder with
// exactly that owner, group and mode (a group's folder of mode 0770, as
// older hosts made it, is given the sticky bit by its owner's host).
//
// Sockets are named game-<id>-<tag>: <id> is 8 random hex digits, <tag> 32
// hex digits of PBKDF2-HMAC-SHA-256 over the join code, salted with the
// host's uid and <id>. A seat sends its code only to a socket whose tag its
// code gives for that socket's owner, so that nobody can make a socket that
// draws a code without knowing the code, nor take another's name for one of
// their own. The stretching makes a guess at a code from a name cost what
// thousands of hashes cost.
struct FolderPlace {
    std::string runtimeDir;  // empty when there is none
    std::string tmpDir = "/tmp";
};

// $XDG_RUNTIME_DIR and /tmp.
FolderPlace placeFromEnvironment();

// The folder a host of `uid` uses; `group` < 0 for a private game.
std::string seatFolderPath(const FolderPlace& place, platform::UserId uid, long group = -1);

// Makes the folder when it is missing; false, with one line why, when it
// cannot be made or the one there has the wrong owner, group, mode or is not
// a folder.
bool prepareSeatFolder(const std::string& path, platform::UserId uid, long group,
                       std::string& problem);
// The same checks, creating nothing.
bool checkSeatFolder(const std::string& path, platform::UserId uid, long group,
                     std::string& problem);

// A fresh socket name for a game of `host` with this code; empty when the
// random source fails.
std::string newSocketName(platform::UserId host, const std::string& code);
// Whether the socket of that name, owned by `host`, was made for this code.
bool socketTakes(const std::string& name, platform::UserId host, const std::string& code);

// The group of that name; false, with one line why, when there is none.
bool groupByName(const std::string& name, platform::GroupId& gid, std::string& problem);
// Whether the user `uid`, whose process runs with group `processGid`, is a
// member of `group` (primary or supplementary).
bool userInGroup(platform::UserId uid, platform::GroupId processGid, platform::GroupId group);

std::string userName(platform::UserId uid);

// A game whose socket answers.
struct HostedGame {
    std::string socketPath;
    std::string name;  // game-<id>, the socket's name without the tag
    platform::UserId host = 0;
    std::string hostName;
    platform::GroupId group = 0;
    bool shared = false;
    std::time_t started = 0;
};

// The games `uid` can reach: in its own folders (private and shared) and in
// the shared folders of other users whose group it is in, oldest first. The
// sockets of hosts that are gone are skipped, and removed from the user's
// own folders.
std::vector<HostedGame> joinableGames(const FolderPlace& place, platform::UserId uid);

// Of `games`, those whose socket was made for `code`, in their order. Sockets
// of more than one user that answer to one code are a trap laid by one of
// them: none is chosen, and `problem` names their owners.
std::vector<HostedGame> gamesForCode(const std::vector<HostedGame>& games, const std::string& code,
                                     std::string& problem);

// Removes the sockets in `uid`'s own folders that no process listens on.
void clearStaleSockets(const FolderPlace& place, platform::UserId uid);
