#include "console/console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/screenbuffer.h"

namespace {

TEST(Console, TerminalColoursAreExplicitAndChangeOnlyWhatDiffers) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    setTextAttribute(console, 7);
    setTextAttribute(console, 7);
    setTextAttribute(console, 10);
    setTextAttribute(console, 0x1A);
    clearScreen(console);
    screen.flushPending();
    // A clear restates the colours in force, so each screen stands on its own.
    EXPECT_EQ(sink,
              "\x1b[?2026h\x1b[37;40m\x1b[92m\x1b[44m\x1b[92;44m\x1b[H\x1b[2J\x1b[3J\x1b[?2026l");
}

TEST(Console, NothingShowsWhileSilentAndTheNextClearStatesTheColours) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    console.assumeShown(7);
    std::ostream out(&screen);
    out << "before";
    screen.setSilent(true);
    setTextAttribute(console, 12);
    out << "unseen";
    clearScreen(console);
    screen.flushPending();
    EXPECT_EQ(sink, "");
    screen.setSilent(false);
    clearScreen(console);
    out << "after";
    screen.flushPending();
    // The terminal still shows grey: the red set while silent never reached it.
    EXPECT_EQ(sink, "\x1b[?2026hbefore\x1b[91;40m\x1b[H\x1b[2J\x1b[3Jafter\x1b[?2026l");
}

}  // namespace
