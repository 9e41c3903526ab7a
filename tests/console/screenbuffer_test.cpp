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

TEST(ScreenBuffer, TerminalModeShowsEveryByteAsItsGlyph) {
    std::string sink;
    {
        ScreenBuffer screen(ScreenMode::Stream, &sink);
        std::ostream out(&screen);
        out << "a\x1b[2J\x02\n" << '\x07';
        EXPECT_EQ(sink, "");  // nothing leaves before the flush
        out.flush();
        EXPECT_EQ(sink, "");  // not even on a stream flush
        screen.flushPending();
    }
    EXPECT_EQ(sink, "\x1b[?2026ha←[2J☻\n•\x1b[?2026l");
}

TEST(ScreenBuffer, TranscriptModeKeepsBytesAndMarksConsoleCalls) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Transcript, &sink);
    Console console(screen);
    std::ostream out(&screen);
    out << "x";
    setTextAttribute(console, 0x10000 + 14);
    out << "\x1b";
    clearScreen(console);
    screen.flushPending();
    EXPECT_EQ(sink, "x" + attributeMarker(14) + "\x1b\x1b" + kClearMarker);
    EXPECT_EQ(console.attribute(), 14);
}

// A game's output around a silent stretch, in which the colours change.
void writeAroundSilence(ScreenBuffer& screen, Console& console, bool withSilence) {
    std::ostream out(&screen);
    clearScreen(console);
    setTextAttribute(console, 14);
    out << "before\n";
    screen.flushPending();
    if (withSilence) {
        screen.setSilent(true);
        clearScreen(console);
        setTextAttribute(console, 0x1E);
        out << "replayed";
        screen.flushPending();
        setTextAttribute(console, 10);
        screen.setSilent(false);
    } else {
        // What the game believes in force after the silence, set unseen.
        setTextAttribute(console, 10);
    }
    clearScreen(console);
    out << "after";
    setTextAttribute(console, 10);
    out << "!";
    setTextAttribute(console, 7);
    screen.flushPending();
}

TEST(ScreenBuffer, NothingOfASilentStretchIsShownAndWhatFollowsIsRight) {
    struct Case {
        const char* what;
        ScreenMode mode;
        bool modelled;
    };
    const Case cases[] = {
        {"pipe", ScreenMode::Stream, false},
        {"terminal", ScreenMode::Model, true},
        {"transcript", ScreenMode::Transcript, false},
    };
    for (const Case& c : cases) {
        std::string silenced;
        std::string plain;
        for (std::string* sink : {&silenced, &plain}) {
            ScreenBuffer screen(c.mode, sink);
            if (c.modelled) {
                screen.resize(20, 4);
                screen.assumeCleared(7);
            }
            Console console(screen);
            console.assumeShown(7);
            writeAroundSilence(screen, console, sink == &silenced);
        }
        EXPECT_EQ(silenced.find("replayed"), std::string::npos) << c.what;
        if (c.mode == ScreenMode::Transcript) {
            // The transcript shows the unseen attribute change the plain run made.
            EXPECT_EQ(silenced, "" + std::string(kClearMarker) + attributeMarker(14) + "before\n" +
                                    kClearMarker + "after" + attributeMarker(10) + "!" +
                                    attributeMarker(7))
                << c.what;
        } else if (!c.modelled) {
            // The clear after the silence states the colours in force in full.
            EXPECT_EQ(silenced.substr(silenced.find("\x1b[?2026l") + 8),
                      "\x1b[?2026h\x1b[92;40m\x1b[H\x1b[2J\x1b[3Jafter!\x1b[37m\x1b[?2026l")
                << c.what;
        } else {
            // The model writes exactly what it writes with the silence left out.
            EXPECT_EQ(silenced, plain) << c.what;
        }
    }
}

}  // namespace
