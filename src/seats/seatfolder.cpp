/*
 * Picks the folder a game's socket goes in, makes or checks it, names sockets and lists the games
 * a user can reach. Hosting takes seatFolderPath, then prepareSeatFolder, then newSocketName;
 * finding takes joinableGames, which rebuilds the same paths and probes each socket by connecting
 * to it. Both directions end in checkStat, so a folder is held to the same owner, group and mode
 * when it is made and when it is searched. No state is kept between calls: the file system and the
 * names in it carry everything.
 */
#include "seats/seatfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seats/joincode.h"

namespace {

// lstat looks at the name itself, so a symlink put there is not taken for a directory. The mask
// 077 picks out the group and other bits: 0700 leaves 0 and passes, 0755 leaves 055 and fails. A
// failure here is no error, as seatFolderPath then falls back to the temporary folder.
bool usableRuntimeDir(const std::string& dir, uid_t uid) {
    struct stat st;
    return !dir.empty() && dir[0] == '/' && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == uid && (st.st_mode & 077) == 0;
}

// The buffer is enough because checkStat masks the mode to 07777, at most four octal digits and
// the ending null.
std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// The tests run from the most basic to the finest, so `problem` names the first thing that is
// wrong. The group is compared only for shared folders; a private one gives its group no access.
bool checkStat(const std::string& path, const struct stat& st, uid_t uid, long group,
               std::string& problem) {
    const unsigned wanted = group < 0 ? 0700u : 0770u;
    // Setuid, setgid and sticky bits are kept in the comparison, so a shared folder with mode
    // 02770 is refused although its permission bits are right.
    const unsigned mode = static_cast<unsigned>(st.st_mode) & 07777u;
    if (!S_ISDIR(st.st_mode)) {
        problem = path + " is not a folder";
    } else if (st.st_uid != uid) {
        problem = path + " belongs to " + userName(st.st_uid) + ", not to " + userName(uid);
    } else if (group >= 0 && st.st_gid != static_cast<gid_t>(group)) {
        problem = path + " is not of the group asked for";
    } else if (mode != wanted) {
        problem = path + " has mode " + octal(mode) + ", not " + octal(wanted);
    } else {
        return true;
    }
    return false;
}

// The socket answers: a host is there.
bool answers(const std::string& path) {
    sockaddr_un address{};
    // The path must leave room for the ending null, which the copy below takes along with its
    // size() + 1.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking, so that a host that is slow to accept cannot hold up the listing.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // EAGAIN means a listener whose queue is full, so it counts as alive; a socket file left by a
    // dead host gives ECONNREFUSED instead. errno has to be read before close, which may change
    // it.
    const bool alive = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return alive;
}

// Appends the live games of one folder. `owner` is whose folder it is and `uid` is who is looking;
// they differ for another user's shared folder. A folder that is missing or fails the check adds
// nothing, and the reason is dropped.
void gamesIn(const std::string& folder, uid_t owner, long group, uid_t uid,
             std::vector<HostedGame>& games) {
    std::string problem;
    if (!checkSeatFolder(folder, owner, group, problem)) {
        return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("game-", 0) != 0) {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != owner) {
            continue;
        }
        if (!answers(path)) {
            // Dead sockets are removed only from the looking user's own folders; elsewhere they
            // are just passed over.
            if (owner == uid) {
                ::unlink(path.c_str());
            }
            continue;
        }
        HostedGame game;
        game.socketPath = path;
        // Cuts at the last dash: "game-0a1b2c3d-7" becomes "game-0a1b2c3d".
        game.name = name.substr(0, name.rfind('-'));
        game.host = owner;
        game.hostName = userName(owner);
        game.shared = group >= 0;
        game.group = group >= 0 ? static_cast<gid_t>(group) : 0;
        game.started = st.st_mtime;
        games.push_back(game);
    }
    ::closedir(dir);
}

}  // namespace

FolderPlace placeFromEnvironment() {
    FolderPlace place;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        place.runtimeDir = runtime;
    }
    return place;
}

// User 1000 with group 50 gets "/tmp/murk-1000.50" under the default place. joinableGames parses
// this form back, so a change here must be matched there.
std::string seatFolderPath(const FolderPlace& place, uid_t uid, long group) {
    if (group >= 0) {
        return place.tmpDir + "/murk-" + std::to_string(uid) + "." + std::to_string(group);
    }
    if (usableRuntimeDir(place.runtimeDir, uid)) {
        return place.runtimeDir + "/murk";
    }
    return place.tmpDir + "/murk-" + std::to_string(uid);
}

bool checkSeatFolder(const std::string& path, uid_t uid, long group, std::string& problem) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    return checkStat(path, st, uid, group, problem);
}

// mkdir decides whether the folder is new, with no separate look beforehand. Both a new folder and
// one that was there go through checkSeatFolder at the end.
bool prepareSeatFolder(const std::string& path, uid_t uid, long group, std::string& problem) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        // Made here: owner only until its group and mode are set on the
        // folder itself, never through a name someone could swap.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            problem = path + ": " + std::strerror(errno);
            return false;
        }
        bool ok = true;
        // The group is set while the mode is still 0700. The other order would open the folder for
        // a moment to whatever group it was created with.
        if (group >= 0 && ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) {
            ok = false;
        }
        // The mode is set outright because the umask may have taken bits from the one given to
        // mkdir.
        if (ok && ::fchmod(fd, group < 0 ? 0700 : 0770) != 0) {
            ok = false;
        }
        if (!ok) {
            problem = path + ": " + std::strerror(errno);
        }
        ::close(fd);
        if (!ok) {
            return false;
        }
    } else if (errno != EEXIST) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    return checkSeatFolder(path, uid, group, problem);
}

namespace {

constexpr size_t kIdDigits = 8;

// FNV-1a over the id and the code; only 4 bits of it are ever shown.
unsigned hintOf(const std::string& id, const std::string& code) {
    uint32_t hash = 2166136261u;
    for (char c : id + ":" + code) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // The top 4 bits give 0 to 15, which prints as exactly one hex digit.
    return hash >> 28;
}

}  // namespace

std::string newSocketName(const std::string& code) {
    // Each byte prints as two hex digits, so 4 bytes fill the 8 digits of the id.
    unsigned char bytes[kIdDigits / 2];
    if (!randomBytes(bytes, sizeof bytes)) {
        return "";
    }
    char id[kIdDigits + 1];
    std::snprintf(id, sizeof id, "%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
    char hint[2];
    std::snprintf(hint, sizeof hint, "%x", hintOf(id, code));
    return std::string("game-") + id + "-" + hint;
}

// A match is only a maybe: a different code gives the same digit about once in 16. The length must
// be 5 + 8 + 2 = 15, which also keeps the indexing below in range.
bool socketMayTake(const std::string& name, const std::string& code) {
    const size_t prefix = std::strlen("game-");
    if (name.size() != prefix + kIdDigits + 2 || name.compare(0, prefix, "game-") != 0 ||
        name[prefix + kIdDigits] != '-') {
        return false;
    }
    char hint[2];
    std::snprintf(hint, sizeof hint, "%x", hintOf(name.substr(prefix, kIdDigits), code));
    return name.back() == hint[0];
}

bool groupByName(const std::string& name, gid_t& gid, std::string& problem) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        problem = "there is no group named '" + name + "'";
        return false;
    }
    gid = found->gr_gid;
    return true;
}

// The process group is compared first, so a match there needs no account lookup. A user without an
// account entry is otherwise in no group.
bool userInGroup(uid_t uid, gid_t processGid, gid_t group) {
    if (processGid == group) {
        return true;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // When the list is too small the call fails and sets `count` to the size needed, hence one
    // more try with that size.
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            return false;
        }
    }
    // Trims the unused entries, which are zero and would otherwise pass for membership of group 0.
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

std::string userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return "user " + std::to_string(uid);
}

std::vector<HostedGame> joinableGames(const FolderPlace& place, uid_t uid) {
    std::vector<HostedGame> games;
    std::vector<std::string> seen;
    // The private folder, where the runtime folder is and where it is not.
    for (const std::string& folder :
         {seatFolderPath(place, uid), place.tmpDir + "/murk-" + std::to_string(uid)}) {
        // Without a usable runtime folder both paths are the same, and its games would be listed
        // twice.
        if (std::find(seen.begin(), seen.end(), folder) == seen.end()) {
            seen.push_back(folder);
            gamesIn(folder, uid, -1, uid, games);
        }
    }
    // Shared folders: murk-<uid>.<gid>, the user's own or of a group it is in.
    if (DIR* dir = ::opendir(place.tmpDir.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            unsigned long owner = 0;
            unsigned long group = 0;
            char end = 0;
            // The extra %c catches trailing text: "murk-1000.50" fills two fields and passes,
            // "murk-1000.50x" fills three, and the private "murk-1000" only one.
            if (std::sscanf(entry->d_name, "murk-%lu.%lu%c", &owner, &group, &end) != 2) {
                continue;
            }
            const std::string folder = place.tmpDir + "/" + entry->d_name;
            // Numbers can be read from spellings that are never made, such as "murk-01000.50";
            // building the path again and comparing rejects them.
            if (folder !=
                seatFolderPath(place, static_cast<uid_t>(owner), static_cast<long>(group))) {
                continue;  // not in the form names are made in
            }
            if (owner == uid || userInGroup(uid, ::getgid(), static_cast<gid_t>(group))) {
                gamesIn(folder, static_cast<uid_t>(owner), static_cast<long>(group), uid, games);
            }
        }
        ::closedir(dir);
    }
    // Games with the same start time stay in the order they were found.
    std::stable_sort(games.begin(), games.end(), [](const HostedGame& a, const HostedGame& b) {
        return a.started < b.started;
    });
    return games;
}
