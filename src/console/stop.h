#pragma once

#include <string>

// Ends the program at once after a check that the game cannot go on without
// has failed: flushes the screen, gives the terminal back, writes a diagnostic
// naming the failed check and the unit that made it on the error stream, and
// exits with a failure status. The check and unit strings the callers pass
// ("!info_in.fail()", "murkfcts", "newNode!= NULL" with its missing blank) are
// kept exactly as they are on purpose: they are how a stop is recognised.
[[noreturn]] void stop(const std::string& check, const std::string& unit,
                       const std::string& detail = std::string());

// The same way out for an exception that nothing in the game caught: the
// diagnostic names it. Called from a handler (catch) or as the terminate
// handler (std::set_terminate), so that the terminal is given back on every
// way out.
[[noreturn]] void stopOnException();

// What gives the terminal back; the terminal session registers it.
void setStopHandler(void (*handler)());

// Text for the error stream: every byte that is not printable ASCII written
// as \xHH, so that nothing read from a file or an exception reaches the
// terminal as a control.
std::string visibleBytes(const std::string& text);
