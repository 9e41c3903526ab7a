#pragma once

#include <string>

// What a stop throws: the diagnostic, without the program's name, that the
// program entry writes on the error stream once the terminal is given back,
// before it exits with a failure status. Not a std::exception, so that no
// handler meant for the game's own errors takes it by mistake.
struct Stopped {
    std::string message;
};

// Ends the game after a check that it cannot go on without has failed: throws
// a Stopped naming the failed check and the unit that made it. The check and
// unit strings the callers pass ("!info_in.fail()", "murkfcts", "newNode!= NULL"
// with its missing blank) are kept exactly as they are on purpose: they are
// how a stop is recognised.
[[noreturn]] void stop(const std::string& check, const std::string& unit,
                       const std::string& detail = std::string());

// The diagnostic for the exception being handled: a stop's own message, or
// one that names an exception nothing in the game caught. Called in a handler
// (catch) or with no exception at all.
std::string unexpectedExceptionMessage();

// The way out for an exception that could not be caught (std::set_terminate):
// the screen is flushed, the terminal given back, the diagnostic of
// unexpectedExceptionMessage written, and the program ends with a failure
// status.
[[noreturn]] void stopOnException();

// What gives the terminal back on that way out; the terminal session
// registers it.
void setStopHandler(void (*handler)());

// Text for the error stream: every byte that is not printable ASCII written
// as \xHH, so that nothing read from a file or an exception reaches the
// terminal as a control.
std::string visibleBytes(const std::string& text);
