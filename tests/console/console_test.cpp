#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/colour.h"
#include "console/cp437.h"
#include "console/screenbuffer.h"

namespace {

TEST(Colour, WindowsIndexToAnsi) {
    // Windows: bit 0 blue, 1 green, 2 red. ANSI: 1 red, 2 green, 4 blue.
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(foregroundSgr(c), (c & 8 ? 90 : 30) + ansi[c & 7]) << c;
        EXPECT_EQ(backgroundSgr(c), (c & 8 ? 100 : 40) + ansi[c & 7]) << c;
    }
    EXPECT_EQ(attributeSgr(7), "\x1b[37;40m");
    EXPECT_EQ(attributeSgr(0x78), "\x1b[90;47m");
    EXPECT_EQ(attributeSgr(95), "\x1b[97;45m");
    EXPECT_EQ(attributeSgr(0xE9), "\x1b[94;103m");
}

TEST(Colour, ChangesWriteOnlyWhatDiffers) {
    EXPECT_EQ(attributeChangeSgr(7, 7), "");
    EXPECT_EQ(attributeChangeSgr(7, 10), "\x1b[92m");
    EXPECT_EQ(attributeChangeSgr(69, 95), "\x1b[97;45m");
    EXPECT_EQ(attributeChangeSgr(120, 126), "\x1b[93m");
    EXPECT_EQ(attributeChangeSgr(0x17, 0x27), "\x1b[42m");
    EXPECT_EQ(attributeChangeSgr(7, 69), "\x1b[35;41m");
}

TEST(Cp437, GlyphsOfControlCodesAndHighHalf) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0, " "},   {2, "☻"},   {9, "○"},   {13, "♪"},  {21, "§"},  {24, "↑"},       {25, "↓"},
        {26, "→"},  {27, "←"},  {'A', "A"}, {127, "⌂"}, {130, "é"}, {141, "ì"},      {169, "⌐"},
        {178, "▓"}, {179, "│"}, {221, "▌"}, {226, "Γ"}, {231, "τ"}, {255, "\u00a0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437Utf8(c.byte), c.utf8) << int(c.byte);
    }
}

TEST(Cp437, EveryGlyphIsDistinctAndRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const char32_t glyph = cp437Glyph(static_cast<unsigned char>(b));
        const int back = cp437FromCodePoint(glyph);
        if (b < 0x20 || b == 0x7F) {
            // Typed controls stay controls; their glyphs map back to them too.
            EXPECT_EQ(cp437FromCodePoint(static_cast<char32_t>(b)), b);
        }
        EXPECT_EQ(back, b) << b;
        // No byte but the line end ever reaches the terminal as a control.
        if (b != '\n') {
            const std::string& out = cp437Utf8(static_cast<unsigned char>(b));
            EXPECT_FALSE(out.size() == 1 && (out[0] < 0x20 || out[0] == 0x7F)) << b;
        }
    }
}

std::string decode(const std::string& utf8) {
    Utf8ToCp437 decoder;
    std::string out;
    for (unsigned char c : utf8) {
        decoder.feed(c, out);
    }
    decoder.finish(out);
    return out;
}

TEST(Cp437, TypedUtf8BecomesCp437) {
    EXPECT_EQ(decode("Jos\xc3\xa9"), "Jos\x82");
    EXPECT_EQ(decode("\xe2\x94\x82"), "\xb3");     // │
    EXPECT_EQ(decode("\xe2\x82\xac"), "?");        // € has no code page 437 form
    EXPECT_EQ(decode("\xf0\x9f\x98\x80!"), "?!");  // nor has an emoji
    EXPECT_EQ(decode("a\xff"
                     "b"),
              "a?b");                        // a byte UTF-8 never uses
    EXPECT_EQ(decode("\x80z"), "?z");        // stray continuation
    EXPECT_EQ(decode("\xc3z"), "?z");        // sequence cut short
    EXPECT_EQ(decode("\xc0\xaf"), "??");     // overlong form
    EXPECT_EQ(decode("\xed\xa0\x80"), "?");  // surrogate
    EXPECT_EQ(decode("x\xe2\x94"), "x?");    // input ended mid-character
    EXPECT_EQ(decode(std::string("\x1b\x01\0", 3)), std::string("\x1b\x01\0", 3));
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

namespace {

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
