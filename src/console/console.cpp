#include "console/console.h"

#include "console/colour.h"

namespace {

// Home the cursor, erase the screen, erase the scrollback.
constexpr const char* kClearSequence = "\x1b[H\x1b[2J\x1b[3J";

}  // namespace

void Console::assumeShown(int attribute) {
    attribute_ = attribute;
    shown_ = attribute;
}

void setTextAttribute(Console& console, int attribute) {
    attribute &= 0xFFFF;
    console.attribute_ = attribute;
    ScreenBuffer& screen = console.screen();
    if (screen.mode() == ScreenMode::Transcript) {
        screen.writeRaw(attributeMarker(attribute));
        return;
    }
    // Only the colour bits reach the terminal.
    const int colours = attribute & 0xFF;
    if (console.shown_ < 0) {
        screen.writeRaw(attributeSgr(colours));
    } else {
        screen.writeRaw(attributeChangeSgr(console.shown_, colours));
    }
    console.shown_ = colours;
}

void clearScreen(Console& console) {
    ScreenBuffer& screen = console.screen();
    if (screen.mode() == ScreenMode::Transcript) {
        screen.writeRaw(kClearMarker);
    } else {
        screen.writeRaw(kClearSequence);
    }
}
