#pragma once

#include <string>

namespace platform {

// Files this process made that must not outlive it, such as the socket of a
// hosted game. Their owner removes them as it ends; these see to the ways
// out that never come back to the owner: a signal that ends the program (the
// session's handler calls removeExitFiles), std::exit, as a stop takes, and
// a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, where no other handler
// such as a sanitizer's is there).
// Only the very file registered (its device and inode) is removed, never one
// put in its place since.
//
// Registers `path` as it is now; false when there is no such file or no room
// for another.
bool removeOnExit(const std::string& path);
// Forgets `path`: its owner has seen to it.
void keepOnExit(const std::string& path);
// Removes every file still registered. Safe in a signal handler.
void removeExitFiles();

}  // namespace platform
