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
    if (screen.takeColoursForgotten()) {
        console.shown_ = -1;
    }
    if (screen.modelled()) {
        screen.setColours(attribute & 0xFF);
        return;
    }
    if (screen.mode() == ScreenMode::Transcript) {
        char marker[kMaxMarkerLength];
        screen.writeRaw(std::string_view(marker, writeAttributeMarker(attribute, marker)));
        return;
    }
    // Only the colour bits reach the terminal.
    const int colours = attribute & 0xFF;
    char sequence[kMaxSgrLength];
    screen.writeRaw(std::string_view(
        sequence, static_cast<size_t>(writeAttributeChangeSgr(console.shown_, colours, sequence))));
    console.shown_ = colours;
}

void clearScreen(Console& console) {
    ScreenBuffer& screen = console.screen();
    if (screen.takeColoursForgotten()) {
        console.shown_ = console.attribute_ & 0xFF;
    }
    if (screen.modelled()) {
        screen.clearModel(console.attribute_ & 0xFF);
        return;
    }
    if (screen.mode() == ScreenMode::Transcript) {
        screen.writeRaw(kClearMarker);
        return;
    }
    // Each screen starts with the colours in force, so that it stands on its
    // own whatever came before it.
    if (console.shown_ >= 0) {
        char sequence[kMaxSgrLength];
        screen.writeRaw(std::string_view(
            sequence, static_cast<size_t>(writeAttributeChangeSgr(-1, console.shown_, sequence))));
    }
    screen.writeRaw(kClearSequence);
}
