#include "console/console.h"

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
