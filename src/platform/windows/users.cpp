#include "platform/users.h"

// The users and groups the seats' folders are shared by: the Windows build
// has no seats yet (see sockets.cpp), and names neither.

namespace platform {

UserId processUser() {
    return 0;
}

GroupId processGroup() {
    return 0;
}

bool nameOfUser(UserId, std::string&) {
    return false;
}

bool groupNamed(const std::string&, GroupId&) {
    return false;
}

bool groupsOfUser(UserId, std::vector<GroupId>&) {
    return false;
}

}  // namespace platform
