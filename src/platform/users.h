#pragma once

#include <string>
#include <vector>

// The users and groups of the system, as a hosted game lets players in by
// them and names them.

namespace platform {

using UserId = unsigned int;
using GroupId = unsigned int;

// The user and group this process acts as: whose the folders and sockets it
// makes are, and whom the other end of a socket sees.
UserId processUser();
GroupId processGroup();

// The user's login name; false when the system knows no such user.
bool nameOfUser(UserId user, std::string& name);

// The group of that name; false when there is none.
bool groupNamed(const std::string& name, GroupId& group);

// The groups `user` is a member of, as the system's user database has them:
// its primary group and the others. False when the user is unknown.
bool groupsOfUser(UserId user, std::vector<GroupId>& groups);

}  // namespace platform
