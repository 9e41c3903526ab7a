/*
 * Decides which folder a user's game sockets live in, holds that folder to an exact owner, group
 * and mode, and ties each socket's name to a join code. For a host, seatFolderPath gives the path,
 * prepareSeatFolder makes and checks it, and newSocketName names the socket. For a seat,
 * joinableGames walks the folders with eachFolder and probes their sockets in gamesIn, and
 * gamesForCode then keeps those whose tag the code reproduces. No state is held between calls:
 * what is on disk is read again each time.
 */
#include "seats/seatfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "platform/sockets.h"
#include "seats/sha256.h"

namespace {

// Used both to make a group's folder and to check it, so a change here makes folders that exist
// with the former mode fail checkStat.
constexpr unsigned kSharedMode = 01770;

// A runtime folder that fails here is not an error: seatFolderPath falls back to tmp. The mask
// refuses access for group or others, so 0700 passes while 0750 leaves 050 and fails.
bool usableRuntimeDir(const std::string& dir, platform::UserId uid) {
    platform::EntryStatus st;
    return !dir.empty() && dir[0] == '/' && platform::entryStatus(dir, st) &&
           st.kind == platform::EntryKind::Folder && st.owner == uid && (st.permissions & 077) == 0;
}

std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// The first mismatch found is the one reported, and `problem` is left alone on success. The mode
// must match exactly, so a stricter one is refused as well.
bool checkStat(const std::string& path, const platform::EntryStatus& st, platform::UserId uid,
               long group, std::string& problem) {
    const unsigned wanted = group < 0 ? 0700u : kSharedMode;
    const unsigned mode = st.permissions;
    if (st.kind != platform::EntryKind::Folder) {
        problem = path + " is not a folder";
    } else if (st.owner != uid) {
        problem = path + " belongs to " + userName(st.owner) + ", not to " + userName(uid);
    } else if (group >= 0 && st.group != static_cast<platform::GroupId>(group)) {
        problem = path + " is not of the group asked for";
    } else if (mode != wanted) {
        problem = path + " has mode " + octal(mode) + ", not " + octal(wanted);
    } else {
        return true;
    }
    return false;
}

// Appends to `games`, so one list can gather several folders. A folder that fails the check is
// passed over and its reason discarded. joinableGames wants the list; clearStaleSockets calls this
// only for the removals on the way.
void gamesIn(const std::string& folder, platform::UserId owner, long group, platform::UserId uid,
             std::vector<HostedGame>& games) {
    std::string problem;
    if (!checkSeatFolder(folder, owner, group, problem)) {
        return;
    }
    for (const std::string& name : platform::listFolder(folder)) {
        if (name.rfind("game-", 0) != 0) {
            continue;
        }
        const std::string path = folder + "/" + name;
        platform::EntryStatus st;
        // Members of the group can create entries in a shared folder, so a socket counts only when
        // it belongs to the folder's owner.
        if (!platform::entryStatus(path, st) || st.kind != platform::EntryKind::Socket ||
            st.owner != owner) {
            continue;
        }
        // The socket answers: a host is there.
        if (!platform::listenedAt(path)) {
            // Another user's silent socket is skipped but left in place.
            if (owner == uid) {
                platform::removeFile(path);
            }
            continue;
        }
        HostedGame game;
        game.socketPath = path;
        // Cuts at the last hyphen, so game-0a1b2c3d-<tag> becomes game-0a1b2c3d.
        game.name = name.substr(0, name.rfind('-'));
        game.host = owner;
        game.hostName = userName(owner);
        game.shared = group >= 0;
        // For a private game the 0 is only a filler, and 0 can be a real group id too: read
        // `shared` first.
        game.group = group >= 0 ? static_cast<platform::GroupId>(group) : 0;
        game.started = static_cast<std::time_t>(st.modified);
        games.push_back(game);
    }
}

}  // namespace

FolderPlace placeFromEnvironment() {
    FolderPlace place;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        place.runtimeDir = runtime;
    }
    return place;
}

// User 1000 with group 50 gets <tmp>/murk-1000.50. eachFolder parses that form back, so the two
// must change together. The private path depends on the state of the runtime folder at the time of
// the call.
std::string seatFolderPath(const FolderPlace& place, platform::UserId uid, long group) {
    if (group >= 0) {
        return place.tmpDir + "/murk-" + std::to_string(uid) + "." + std::to_string(group);
    }
    if (usableRuntimeDir(place.runtimeDir, uid)) {
        return place.runtimeDir + "/murk";
    }
    return place.tmpDir + "/murk-" + std::to_string(uid);
}

bool checkSeatFolder(const std::string& path, platform::UserId uid, long group,
                     std::string& problem) {
    platform::EntryStatus st;
    if (!platform::entryStatus(path, st)) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    return checkStat(path, st, uid, group, problem);
}

namespace {

// A group's folder as older hosts made it, without the sticky bit: given it,
// on the folder itself and only when all else about it is as it should be.
void addStickyBit(const std::string& path, platform::UserId uid, long group) {
    platform::EntryStatus older;
    older.owner = uid;
    older.group = static_cast<platform::GroupId>(group);
    older.permissions = 0770;
    // The result is not looked at here: prepareSeatFolder checks the folder right afterwards, and
    // a mode still wrong is reported there.
    platform::changeFolderPermissions(path, older, kSharedMode);
}

}  // namespace

// The closing check runs for a folder just made as well as for one found, so true means that
// checkStat has passed in either case.
bool prepareSeatFolder(const std::string& path, platform::UserId uid, long group,
                       std::string& problem) {
    const platform::FolderMade made =
        platform::makeFolder(path, group, group < 0 ? 0700 : kSharedMode);
    if (made == platform::FolderMade::Failed) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    if (made == platform::FolderMade::AlreadyThere && group >= 0) {
        addStickyBit(path, uid, group);
    }
    return checkSeatFolder(path, uid, group, problem);
}

namespace {

// Counts hex digits, while kTagBytes counts raw bytes: 4 random bytes give the 8 digits, and 16
// tag bytes give 32.
constexpr size_t kIdDigits = 8;
constexpr size_t kTagBytes = 16;
// About 10 ms of one core for each socket a seat looks at, and as much for
// each code someone tries against a name: the code's 2^29.7 are then years.
constexpr unsigned kStretch = 12000;
// gamesIn looks for the same prefix as a literal; if they differ, new sockets are never listed.
constexpr const char* kPrefix = "game-";

// Host and seat must compute this alike: a change to the salt text, kStretch or kTagBytes makes a
// seat reject the names of hosts built without it. Host 1000 with id 0a1b2c3d salts with "murk
// seat 1000 0a1b2c3d".
std::string tagOf(platform::UserId host, const std::string& id, const std::string& code) {
    const std::string salt = "murk seat " + std::to_string(host) + " " + id;
    return hexOf(pbkdf2Sha256(code, salt, kStretch, kTagBytes));
}

bool hexDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string newSocketName(platform::UserId host, const std::string& code) {
    unsigned char bytes[kIdDigits / 2];
    if (!platform::randomBytes(bytes, sizeof bytes)) {
        return "";
    }
    const std::string id = hexOf(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return kPrefix + id + "-" + tagOf(host, id, code);
}

// The cheap tests of form come first, so the slow tagOf runs only for a name that could have come
// from newSocketName.
bool socketTakes(const std::string& name, platform::UserId host, const std::string& code) {
    const size_t prefix = std::strlen(kPrefix);
    // The length is 5 + 8 + 1 + 32 = 46, with the second hyphen at index 13. Testing the size
    // first keeps that index within the name.
    if (name.size() != prefix + kIdDigits + 1 + 2 * kTagBytes ||
        name.compare(0, prefix, kPrefix) != 0 || name[prefix + kIdDigits] != '-') {
        return false;
    }
    const std::string id = name.substr(prefix, kIdDigits);
    const std::string tag = name.substr(prefix + kIdDigits + 1);
    return hexDigits(id) && hexDigits(tag) && tag == tagOf(host, id, code);
}

bool groupByName(const std::string& name, platform::GroupId& gid, std::string& problem) {
    if (!platform::groupNamed(name, gid)) {
        problem = "there is no group named '" + name + "'";
        return false;
    }
    return true;
}

// The process's own group is compared first, which spares the lookup. A lookup that fails counts
// as not being a member.
bool userInGroup(platform::UserId uid, platform::GroupId processGid, platform::GroupId group) {
    if (processGid == group) {
        return true;
    }
    std::vector<platform::GroupId> groups;
    return platform::groupsOfUser(uid, groups) &&
           std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::string userName(platform::UserId uid) {
    std::string name;
    if (platform::nameOfUser(uid, name)) {
        return name;
    }
    return "user " + std::to_string(uid);
}

namespace {

// The seat folders `uid` may look in: its own private ones (where the
// runtime folder is and where it is not), and the group folders in tmp of
// its own or of a group it is in. `own` alone: only the user's own.
template <typename Visit>
void eachFolder(const FolderPlace& place, platform::UserId uid, bool own, Visit visit) {
    // Without a usable runtime folder both paths are the same, and visiting it twice would list
    // its games twice.
    std::vector<std::string> seen;
    for (const std::string& folder :
         {seatFolderPath(place, uid), place.tmpDir + "/murk-" + std::to_string(uid)}) {
        if (std::find(seen.begin(), seen.end(), folder) == seen.end()) {
            seen.push_back(folder);
            visit(folder, uid, -1L);
        }
    }
    for (const std::string& name : platform::listFolder(place.tmpDir)) {
        unsigned long owner = 0;
        unsigned long group = 0;
        char end = 0;
        // The trailing %c catches leftovers: murk-1000.50 converts two fields, murk-1000.50x three
        // and murk-1000 one, so only the first goes on.
        if (std::sscanf(name.c_str(), "murk-%lu.%lu%c", &owner, &group, &end) != 2) {
            continue;
        }
        const std::string folder = place.tmpDir + "/" + name;
        // sscanf is lenient about numbers: murk-01000.50 also reads as 1000 and 50, but the path
        // built from them lacks the zero and the entry is skipped.
        if (folder !=
            seatFolderPath(place, static_cast<platform::UserId>(owner), static_cast<long>(group))) {
            continue;  // not in the form names are made in
        }
        // Ownership is tested first, so the user's own group folders are visited without a
        // membership lookup, even for a group the user has left.
        if (owner == uid || (!own && userInGroup(uid, platform::processGroup(),
                                                 static_cast<platform::GroupId>(group)))) {
            visit(folder, static_cast<platform::UserId>(owner), static_cast<long>(group));
        }
    }
}

}  // namespace

std::vector<HostedGame> joinableGames(const FolderPlace& place, platform::UserId uid) {
    std::vector<HostedGame> games;
    eachFolder(place, uid, false,
               [&](const std::string& folder, platform::UserId owner, long group) {
                   gamesIn(folder, owner, group, uid, games);
               });
    // Stable, so games with equal times stay in the order their folders were visited.
    std::stable_sort(games.begin(), games.end(), [](const HostedGame& a, const HostedGame& b) {
        return a.started < b.started;
    });
    return games;
}

// The list is thrown away; the work is gamesIn's removal of silent sockets. Folders that fail
// checkSeatFolder are left untouched.
void clearStaleSockets(const FolderPlace& place, platform::UserId uid) {
    std::vector<HostedGame> live;
    eachFolder(place, uid, true,
               [&](const std::string& folder, platform::UserId owner, long group) {
                   gamesIn(folder, owner, group, uid, live);
               });
}

// Each well-formed name costs one run of the stretched hash, so the time grows with the number of
// games.
std::vector<HostedGame> gamesForCode(const std::vector<HostedGame>& games, const std::string& code,
                                     std::string& problem) {
    std::vector<HostedGame> taking;
    std::vector<platform::UserId> owners;
    std::vector<std::string> names;
    for (const HostedGame& game : games) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
        const std::string name = game.socketPath.substr(game.socketPath.rfind('/') + 1);
        if (!socketTakes(name, game.host, code)) {
            continue;
        }
        taking.push_back(game);
        // `owners` and `names` grow together. Several games of one host under the same code count
        // as one owner and are all returned.
        if (std::find(owners.begin(), owners.end(), game.host) == owners.end()) {
            owners.push_back(game.host);
            names.push_back(game.hostName);
        }
    }
    if (owners.size() > 1) {
        std::string both;
        for (size_t i = 0; i < names.size(); ++i) {
            // Two names read "a and b", three "a, b and c".
            both += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        problem = "sockets of " + both +
                  " answer to that code, and one of them is not the host's; the code was sent "
                  "to none";
        // No match also returns an empty list, but leaves `problem` as it was; that is how a
        // caller tells the two apart.
        taking.clear();
    }
    return taking;
}
