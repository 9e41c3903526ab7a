// The output chosen for a screen: what each writer makes of the same game
// output, and what silence does to each.
#include "console/screenbuffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/console.h"
#include "support/terminalscreen.h"

namespace {

TEST(ScreenBuffer, TwoTerminalsEachKeepTheirCharsetAndColours) {
    // One per terminal, side by side: nothing of one reaches the other.
    std::string ascii;
    std::string utf8;
    ScreenBuffer first(ScreenMode::Stream, &ascii, Charset::Ascii);
    ScreenBuffer second(ScreenMode::Stream, &utf8, Charset::Utf8);
    Console one(first);
    Console two(second);
    one.assumeShown(7);
    std::ostream outOne(&first);
    std::ostream outTwo(&second);
    setTextAttribute(one, 14);
    outOne << "\xdb";
    outTwo << "\xdb";
    setTextAttribute(two, 14);
    outTwo << "\xdb";
    first.flushPending();
    second.flushPending();
    EXPECT_EQ(ascii, "\x1b[?2026h\x1b[93m#\x1b[?2026l");
    EXPECT_EQ(utf8, "\x1b[?2026h█\x1b[93;40m█\x1b[?2026l");
    EXPECT_EQ(one.attribute(), 14);
    EXPECT_EQ(two.attribute(), 14);
}

// A screen written while silent, as a replay writes it, then the silence ends
// at a wait.
std::string writtenThroughSilence(ScreenBuffer& screen, bool silent) {
    Console console(screen);
    console.assumeShown(7);
    std::ostream out(&screen);
    clearScreen(console);
    out << "Take it up (y/n)?  ";
    screen.flushPending();
    screen.setSilent(silent);
    clearScreen(console);
    setTextAttribute(console, 0x1E);
    out << "replayed board\n";
    setTextAttribute(console, 7);
    out << "Please enter direction:  ";
    screen.flushPending();
    screen.setSilent(false);
    screen.flushPending();
    return out ? "" : "stream failed";
}

TEST(ScreenBuffer, OnAModelledTerminalTheEndOfSilencePaintsWhatTheGameWrote) {
    std::string silenced;
    std::string plain;
    for (std::string* sink : {&silenced, &plain}) {
        ScreenBuffer screen(ScreenMode::Model, sink);
        screen.resize(40, 6);
        screen.assumeCleared(7);
        EXPECT_EQ(writtenThroughSilence(screen, sink == &silenced), "");
    }
    // The model took in the silent stretch: the flush after it shows exactly
    // the screen a run without silence shows.
    TerminalScreen shown(40, 6);
    shown.feed(silenced);
    EXPECT_EQ(shown.text(), "replayed board\nPlease enter direction:\n\n\n\n\n");
    EXPECT_EQ(shown.cursorColumn(), 25);
    TerminalScreen reference(40, 6);
    reference.feed(plain);
    EXPECT_EQ(shown.text(), reference.text());
    EXPECT_EQ(silenced.substr(silenced.rfind("\x1b[?2026h")),
              plain.substr(plain.rfind("\x1b[?2026h")));
}

TEST(ScreenBuffer, ALargeOutputIsHandedOnWhereItPassesTheBound) {
    // Just short of the bound, a clear's colours pass it: they leave at once,
    // the clear itself with what follows.
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    console.assumeShown(7);
    std::ostream out(&screen);
    const std::string text(ScreenBuffer::kPendingBound - 3, 'a');
    out << text;
    clearScreen(console);
    out << "b";
    EXPECT_EQ(sink, "\x1b[?2026h" + text + "\x1b[37;40m\x1b[?2026l");
    screen.flushPending();
    EXPECT_EQ(sink.substr(sink.size() - 28), "\x1b[?2026h\x1b[H\x1b[2J\x1b[3Jb\x1b[?2026l");
}

TEST(ScreenBuffer, InAPipeOrATranscriptSilenceDropsTheOutput) {
    for (ScreenMode mode : {ScreenMode::Stream, ScreenMode::Transcript}) {
        std::string sink;
        ScreenBuffer screen(mode, &sink);
        EXPECT_EQ(writtenThroughSilence(screen, true), "");
        EXPECT_EQ(sink.find("replayed"), std::string::npos);
        EXPECT_EQ(sink.find("direction"), std::string::npos);
    }
}

}  // namespace
