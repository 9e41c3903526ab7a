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

int aidColumns(Console& console) {
    const auto columnsOf = [](const ScreenBuffer& screen) {
        return aidsShown(screen) ? screen.columns() : 0;
    };
    ScreenFanOut* fanOut = console.fanOut();
    if (fanOut == nullptr) {
        return columnsOf(console.screen());
    }
    int narrowest = -1;
    for (int place = 0; place < fanOut->places(); ++place) {
        const ScreenBuffer* screen = fanOut->screen(place);
        if (screen != nullptr && fanOut->addressed(place)) {
            const int columns = columnsOf(*screen);
            narrowest = narrowest < 0 ? columns : std::min(narrowest, columns);
        }
    }
    return narrowest < 0 ? 0 : narrowest;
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
    const bool shown =
        fanOut != nullptr ? fanOut->showWarning(line) : console.screen().showWarning(line);
    if (!shown) {
        std::cerr << line << std::endl;
    }
}
