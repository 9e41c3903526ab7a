/*
 * Passes silence, colours and clears to the fan-out when one is set, otherwise straight to this
 * terminal's screen, so a call takes one route, never both.
 */
#include "console/console.h"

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
