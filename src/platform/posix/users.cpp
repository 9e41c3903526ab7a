/*
 * Answers questions about users and groups from the process's effective ids and the system's
 * databases. Each lookup uses a reentrant call with a buffer of its own, and takes what it needs
 * from the entry before that buffer goes.
 */
#include "platform/users.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <type_traits>

namespace platform {

// The system's ids are the game's.
static_assert(std::is_same_v<UserId, uid_t>);
static_assert(std::is_same_v<GroupId, gid_t>);

namespace {

// Room for one entry of the user or group database.
constexpr std::size_t kEntryRoom = 16384;

}  // namespace

UserId processUser() {
    return ::geteuid();
}

GroupId processGroup() {
    return ::getegid();
}

bool nameOfUser(UserId user, std::string& name) {
    std::vector<char> buffer(kEntryRoom);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user need not be an error to getpwuid_r: it can return 0 and leave found null, so
    // both are tested.
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    name = found->pw_name;
    return true;
}

bool groupNamed(const std::string& name, GroupId& group) {
    std::vector<char> buffer(kEntryRoom);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return false;
    }
    group = found->gr_gid;
    return true;
}

bool groupsOfUser(UserId user, std::vector<GroupId>& groups) {
    std::vector<char> buffer(kEntryRoom);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    int count = 64;
    groups.assign(static_cast<std::size_t>(count), 0);
    // count goes in as the room and comes out as the number of groups. With 3 groups the 64 places
    // shrink to 3 below; with 70 the first call fails, count becomes 70 and the second call fits.
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        // Too few places: count says how many it needs.
        groups.assign(static_cast<std::size_t>(count), 0);
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            groups.clear();
            return false;
        }
    }
    groups.resize(static_cast<std::size_t>(count));
    return true;
}

}  // namespace platform
