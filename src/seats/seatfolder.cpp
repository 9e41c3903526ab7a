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
#include "seats/sha256.h"

namespace {

constexpr unsigned kSharedMode = 01770;

bool usableRuntimeDir(const std::string& dir, uid_t uid) {
    struct stat st;
    return !dir.empty() && dir[0] == '/' && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == uid && (st.st_mode & 077) == 0;
}

std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

bool checkStat(const std::string& path, const struct stat& st, uid_t uid, long group,
               std::string& problem) {
    const unsigned wanted = group < 0 ? 0700u : kSharedMode;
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
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const bool alive = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return alive;
}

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
            if (owner == uid) {
                ::unlink(path.c_str());
            }
            continue;
        }
        HostedGame game;
        game.socketPath = path;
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

namespace {

// A group's folder as older hosts made it, without the sticky bit: given it,
// on the folder itself and only when all else about it is as it should be.
void addStickyBit(const std::string& path, uid_t uid, long group) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == uid && st.st_gid == static_cast<gid_t>(group) &&
        (st.st_mode & 07777) == 0770) {
        ::fchmod(fd, kSharedMode);
    }
    ::close(fd);
}

}  // namespace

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
        if (group >= 0 && ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) {
            ok = false;
        }
        if (ok && ::fchmod(fd, group < 0 ? 0700 : kSharedMode) != 0) {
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
    } else if (group >= 0) {
        addStickyBit(path, uid, group);
    }
    return checkSeatFolder(path, uid, group, problem);
}

namespace {

constexpr size_t kIdDigits = 8;
constexpr size_t kTagBytes = 16;
// About 10 ms of one core for each socket a seat looks at, and as much for
// each code someone tries against a name: the code's 2^29.7 are then years.
constexpr unsigned kStretch = 12000;
constexpr const char* kPrefix = "game-";

std::string tagOf(uid_t host, const std::string& id, const std::string& code) {
    const std::string salt = "murk seat " + std::to_string(host) + " " + id;
    return hexOf(pbkdf2Sha256(code, salt, kStretch, kTagBytes));
}

bool hexDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string newSocketName(uid_t host, const std::string& code) {
    unsigned char bytes[kIdDigits / 2];
    if (!randomBytes(bytes, sizeof bytes)) {
        return "";
    }
    const std::string id = hexOf(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return kPrefix + id + "-" + tagOf(host, id, code);
}

bool socketTakes(const std::string& name, uid_t host, const std::string& code) {
    const size_t prefix = std::strlen(kPrefix);
    if (name.size() != prefix + kIdDigits + 1 + 2 * kTagBytes ||
        name.compare(0, prefix, kPrefix) != 0 || name[prefix + kIdDigits] != '-') {
        return false;
    }
    const std::string id = name.substr(prefix, kIdDigits);
    const std::string tag = name.substr(prefix + kIdDigits + 1);
    return hexDigits(id) && hexDigits(tag) && tag == tagOf(host, id, code);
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
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            return false;
        }
    }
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

namespace {

// The seat folders `uid` may look in: its own private ones (where the
// runtime folder is and where it is not), and the group folders in tmp of
// its own or of a group it is in. `own` alone: only the user's own.
template <typename Visit>
void eachFolder(const FolderPlace& place, uid_t uid, bool own, Visit visit) {
    std::vector<std::string> seen;
    for (const std::string& folder :
         {seatFolderPath(place, uid), place.tmpDir + "/murk-" + std::to_string(uid)}) {
        if (std::find(seen.begin(), seen.end(), folder) == seen.end()) {
            seen.push_back(folder);
            visit(folder, uid, -1L);
        }
    }
    DIR* dir = ::opendir(place.tmpDir.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        unsigned long owner = 0;
        unsigned long group = 0;
        char end = 0;
        if (std::sscanf(entry->d_name, "murk-%lu.%lu%c", &owner, &group, &end) != 2) {
            continue;
        }
        const std::string folder = place.tmpDir + "/" + entry->d_name;
        if (folder != seatFolderPath(place, static_cast<uid_t>(owner), static_cast<long>(group))) {
            continue;  // not in the form names are made in
        }
        if (owner == uid || (!own && userInGroup(uid, ::getgid(), static_cast<gid_t>(group)))) {
            visit(folder, static_cast<uid_t>(owner), static_cast<long>(group));
        }
    }
    ::closedir(dir);
}

}  // namespace

std::vector<HostedGame> joinableGames(const FolderPlace& place, uid_t uid) {
    std::vector<HostedGame> games;
    eachFolder(place, uid, false, [&](const std::string& folder, uid_t owner, long group) {
        gamesIn(folder, owner, group, uid, games);
    });
    std::stable_sort(games.begin(), games.end(), [](const HostedGame& a, const HostedGame& b) {
        return a.started < b.started;
    });
    return games;
}

void clearStaleSockets(const FolderPlace& place, uid_t uid) {
    std::vector<HostedGame> live;
    eachFolder(place, uid, true, [&](const std::string& folder, uid_t owner, long group) {
        gamesIn(folder, owner, group, uid, live);
    });
}

std::vector<HostedGame> gamesForCode(const std::vector<HostedGame>& games, const std::string& code,
                                     std::string& problem) {
    std::vector<HostedGame> taking;
    std::vector<uid_t> owners;
    std::vector<std::string> names;
    for (const HostedGame& game : games) {
        const std::string name = game.socketPath.substr(game.socketPath.rfind('/') + 1);
        if (!socketTakes(name, game.host, code)) {
            continue;
        }
        taking.push_back(game);
        if (std::find(owners.begin(), owners.end(), game.host) == owners.end()) {
            owners.push_back(game.host);
            names.push_back(game.hostName);
        }
    }
    if (owners.size() > 1) {
        std::string both;
        for (size_t i = 0; i < names.size(); ++i) {
            both += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        problem = "sockets of " + both +
                  " answer to that code, and one of them is not the host's; the code was sent "
                  "to none";
        taking.clear();
    }
    return taking;
}
