#include "console/stop.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// What a stop needs to give the terminal back, the terminate handler's stop too.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
void (*stopHandler)() = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

void setStopHandler(void (*handler)()) {
    stopHandler = handler;
}

std::string visibleBytes(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
        } else {
            // High half first: byte 0x1b becomes the four characters \x1b. A backslash in the text
            // is printable and passes unchanged.
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xf];
        }
    }
    return shown;
}

void stop(const std::string& check, const std::string& unit, const std::string& detail) {
    std::string message = "check failed: " + check + " (in " + unit + ")";
    if (!detail.empty()) {
        message += ": " + visibleBytes(detail);
    }
    throw Stopped{message};
}

std::string unexpectedExceptionMessage() {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return "stopped: the program was terminated";
    }
    std::string message = "stopped by an unexpected exception";
    try {
        // Rethrowing is how the type is found out. Stopped needs its own branch, since it is no
        // std::exception and would end up as unknown.
        std::rethrow_exception(current);
    } catch (const Stopped& stopped) {
        return stopped.message;  // a stop that met a noexcept boundary
    } catch (const std::exception& error) {
        message += std::string(": ") + error.what();
    } catch (...) {
        message += " of unknown type";
    }
    return visibleBytes(message);
}

void stopOnException() {
    // An exception while this very path runs ends the program without a
    // second try at the message; the terminal is still given back.
    static bool stopping = false;
    if (stopping) {
        if (stopHandler != nullptr) {
            stopHandler();
        }
        // Skips the exit handlers and static destructors, which could throw again.
        std::_Exit(EXIT_FAILURE);
    }
    stopping = true;
    const std::string message = unexpectedExceptionMessage();
    std::cout.flush();
    // Runs before the message is written, so that the message lands on the terminal already given
    // back.
    if (stopHandler != nullptr) {
        stopHandler();
    }
    std::cerr << "murk: " << message << std::endl;
    std::exit(EXIT_FAILURE);
}
