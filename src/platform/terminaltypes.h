#pragma once

#include <string>

// The system's database of terminal types, which says what sequences a
// terminal of a given type (its TERM) understands. Where there is none, no
// type is found and the terminal layer takes its xterm-like set. One entry is
// open at a time, between openTerminalType and closeTerminalType; the rest
// read from it.

namespace platform {

// False when the type is unknown, or the system keeps no such database.
bool openTerminalType(const char* term);
void closeTerminalType();

// A capability of the entry open: a flag, a number (-1 when absent) and a
// string (nullptr when absent or cancelled).
bool terminalFlag(const char* name);
int terminalNumber(const char* name);
const char* terminalString(const char* name);

// A capability's text with its two parameters put in, as the database's
// language for them says; empty when it cannot be done.
std::string withParameters(const char* text, int first, int second);

}  // namespace platform
