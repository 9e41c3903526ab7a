#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

// Where hosted games put their sockets, and how a seat finds them.
//
// A host's socket lives in a folder of the host's own: mode 0700, in the
// runtime folder the system gives the user ($XDG_RUNTIME_DIR/murk) or else
// <tmp>/murk-<uid>. A game opened to a group lives in <tmp>/murk-<uid>.<gid>,
// mode 0770, group <gid>: the user's runtime folder is the user's alone. A
// folder that is there already is used only if it is a real folder with
// exactly that owner, group and mode.
//
// Sockets are named game-<id>-<hint>: <id> is 8 random hex digits, <hint>
// one hex digit that a hash of <id> and the join code gives. A seat sends
// its code only to the sockets whose hint matches (of several games, rarely
// more than one), so that joining one game does not count as a wrong code at
// the others, and a host seldom sees the code of another's game. The hint
// tells a reader of the folder 4 of the code's 29.7 bits, no more.
struct FolderPlace {
    std::string runtimeDir;  // empty when there is none
    std::string tmpDir = "/tmp";
};

// $XDG_RUNTIME_DIR and /tmp.
FolderPlace placeFromEnvironment();

// The folder a host of `uid` uses; `group` < 0 for a private game.
std::string seatFolderPath(const FolderPlace& place, uid_t uid, long group = -1);

// Makes the folder when it is missing; false, with one line why, when it
// cannot be made or the one there has the wrong owner, group, mode or is not
// a folder.
bool prepareSeatFolder(const std::string& path, uid_t uid, long group, std::string& problem);
// The same checks, creating nothing.
bool checkSeatFolder(const std::string& path, uid_t uid, long group, std::string& problem);

// A fresh socket name for a game with this code; empty when the random
// source fails.
std::string newSocketName(const std::string& code);
// Whether the socket of that name may be the game with this code.
bool socketMayTake(const std::string& name, const std::string& code);

// The group of that name; false, with one line why, when there is none.
bool groupByName(const std::string& name, gid_t& gid, std::string& problem);
// Whether the user `uid`, whose process runs with group `processGid`, is a
// member of `group` (primary or supplementary).
bool userInGroup(uid_t uid, gid_t processGid, gid_t group);

std::string userName(uid_t uid);

// A game whose socket answers.
struct HostedGame {
    std::string socketPath;
    std::string name;  // game-<id>, the socket's name without the hint
    uid_t host = 0;
    std::string hostName;
    gid_t group = 0;
    bool shared = false;
    std::time_t started = 0;
};

// The games `uid` can reach: in its own folders (private and shared) and in
// the shared folders of other users whose group it is in, oldest first. The
// sockets of hosts that are gone are skipped, and removed from the user's
// own folders.
std::vector<HostedGame> joinableGames(const FolderPlace& place, uid_t uid);
