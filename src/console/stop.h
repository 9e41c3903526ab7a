#pragma once

#include <string>

// Ends the program at once after a check that the game cannot go on without
// has failed: flushes the screen, gives the terminal back, writes a diagnostic
// naming the failed check and the unit that made it on the error stream, and
// exits with a failure status.
[[noreturn]] void stop(const std::string& check, const std::string& unit,
                       const std::string& detail = std::string());

// What gives the terminal back; the terminal session registers it.
void setStopHandler(void (*handler)());
