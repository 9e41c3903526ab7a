/*
 * Sends colour changes, clears, lines to keep in sight and warnings to the terminal's own screen,
 * or to the seats' screens when a fan-out is set. Each call asks the console for its fan-out
 * again, so setFanOut takes effect from the next call on. Sizes are answered as the least over the
 * seats addressed at that moment, so the answer can change with the addressing.
 */
#include "console/console.h"

#include <algorithm>
#include <iostream>

void Console::setSilent(bool silent) {
    if (fanOut_ != nullptr) {
        fanOut_->setSilent(silent);
    } else {
        screen_->setSilent(silent);
    }
}

void setTextAttribute(Console& console, int attribute) {
    if (ScreenFanOut* fanOut = console.fanOut()) {
        fanOut->setColours(attribute);
    } else {
        console.screen().setColours(attribute);
    }
}

void clearScreen(Console& console) {
    if (ScreenFanOut* fanOut = console.fanOut()) {
        fanOut->clear();
    } else {
        console.screen().clear();
    }
}

namespace {

// The least of `size` over every screen addressed, 0 when any of them does
// not show the aids.
template <typename Size>
int leastShown(Console& console, Size size) {
    const auto sizeOf = [&size](const ScreenBuffer& screen) {
        return aidsShown(screen) ? size(screen) : 0;
    };
    ScreenFanOut* fanOut = console.fanOut();
    if (fanOut == nullptr) {
        return sizeOf(console.screen());
    }
    // -1 means no screen has been measured yet; starting from 0 would win every comparison. Widths
    // of 120 and 80 give 120, then 80; a third screen without the aids brings the result to 0 and
    // keeps it there.
    int least = -1;
    for (int place = 0; place < fanOut->places(); ++place) {
        const ScreenBuffer* screen = fanOut->screen(place);
        // A place can be empty, hence the null check. The public screen has no place, so it never
        // limits the size.
        if (screen != nullptr && fanOut->addressed(place)) {
            const int shown = sizeOf(*screen);
            least = least < 0 ? shown : std::min(least, shown);
        }
    }
    return least < 0 ? 0 : least;
}

}  // namespace

int aidColumns(Console& console) {
    return leastShown(console, [](const ScreenBuffer& screen) { return screen.columns(); });
}

int aidRows(Console& console) {
    return leastShown(console, [](const ScreenBuffer& screen) { return screen.rows(); });
}

void keepInView(Console& console, size_t line) {
    ScreenFanOut* fanOut = console.fanOut();
    if (fanOut == nullptr) {
        console.screen().keepInView(line);
        return;
    }
    for (int place = 0; place < fanOut->places(); ++place) {
        ScreenBuffer* screen = fanOut->screen(place);
        if (screen != nullptr && fanOut->addressed(place)) {
            screen->keepInView(line);
        }
    }
}

void warn(Console& console, const std::string& problem) {
    const std::string line = "murk: " + problem;
    ScreenFanOut* fanOut = console.fanOut();
    // The fan-out answers true only when every addressed screen took the line, so a single refusal
    // sends it to the error stream, once, even if other screens already show it.
    const bool shown =
        fanOut != nullptr ? fanOut->showWarning(line) : console.screen().showWarning(line);
    if (!shown) {
        std::cerr << line << std::endl;
    }
}
