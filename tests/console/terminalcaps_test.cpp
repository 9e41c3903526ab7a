// The terminal's capabilities as its terminfo entry gives them.
#include "console/terminalcaps.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace {

TEST(TerminalCaps, EntriesGiveWhatTheyPromise) {
    struct Case {
        const char* term;
        bool backgroundColourErase;
        // At most the 16 colours that the foreground and background tables hold: xterm-256color
        // promises 256 in terminfo and is recorded as 16, while 0 means the entry has no colour.
        int colours;
        bool repeat;
        bool eraseCharacters;
        bool scrollBy;
    };
    // As infocmp prints Debian's entries.
    const Case cases[] = {
        {"xterm-256color", true, 16, true, true, true},
        {"screen", false, 8, false, false, true},
        {"linux", true, 8, false, true, false},
        {"vt100", false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        TerminalCaps caps;
        // A failed read ends the whole test, since the remaining checks would look at a set that
        // was never filled.
        ASSERT_TRUE(readTerminalCaps(c.term, caps)) << c.term;
        EXPECT_EQ(caps.backgroundColourErase, c.backgroundColourErase) << c.term;
        EXPECT_EQ(caps.colours, c.colours) << c.term;
        EXPECT_EQ(caps.rep.present(), c.repeat) << c.term;
        EXPECT_EQ(caps.ech.present(), c.eraseCharacters) << c.term;
        EXPECT_EQ(caps.indn.present(), c.scrollBy) << c.term;
        // Padding is left out: no string holds a delay.
        for (const TerminalString* s : {&caps.cup, &caps.el, &caps.ed, &caps.ri, &caps.csr}) {
            // In terminfo "$<5>" asks for a delay of 5 ms, which tputs carries out. Written
            // straight to the terminal it would appear as text.
            EXPECT_EQ(s->text.find("$<"), std::string::npos) << c.term << " " << s->text;
        }
    }
}

TEST(TerminalCaps, NumberedFormsWriteWhatTheLibraryWrites) {
    for (const char* term : {"xterm-256color", "screen", "linux"}) {
        TerminalCaps caps;
        ASSERT_TRUE(readTerminalCaps(term, caps)) << term;
        EXPECT_TRUE(caps.ansiCursor) << term;
        for (const TerminalString* s : {&caps.cup, &caps.csr, &caps.hpa, &caps.vpa, &caps.cuf,
                                        &caps.cub, &caps.il, &caps.dl, &caps.ech, &caps.indn}) {
            // Not every entry has every string: screen lacks ech and linux lacks indn, as the
            // table above expects.
            if (!s->present()) {
                continue;
            }
            // The numbered form lets append put the numbers in without calling the library, so it
            // has to agree with tiparm byte for byte.
            EXPECT_TRUE(s->numbered) << term << " " << s->text;
            // The pairs sit where digit counts change. cup counts from 1 on the wire, so 9 and 99
            // are sent as 10 and 100, each a digit longer, and length must count the digits after
            // that step.
            for (const auto& p : {std::pair<int, int>{0, 0}, {9, 99}, {59, 123}}) {
                std::string ours;
                s->append(ours, p.first, p.second);
                EXPECT_EQ(ours, tiparm(s->text.c_str(), p.first, p.second)) << term << s->text;
                EXPECT_EQ(s->length(p.first, p.second), ours.size()) << term << s->text;
            }
        }
    }
}

TEST(TerminalCaps, RepeatPutsTheGlyphFirst) {
    TerminalCaps caps;
    ASSERT_TRUE(readTerminalCaps("xterm-256color", caps));
    ASSERT_TRUE(caps.rep.numbered);
    for (int count : {2, 10, 80}) {
        // append writes only what follows the glyph, so the caller has to put the glyph out first.
        // xterm then repeats it count - 1 times: 80 gives "x", ESC [ and 79b, and 10 gives the
        // one-digit 9.
        std::string ours = "x";
        caps.rep.append(ours, count);
        EXPECT_EQ(ours, tiparm(caps.rep.text.c_str(), 'x', count)) << count;
    }
}

TEST(TerminalCaps, TheFallbackIsXtermsOwnEntry) {
    TerminalCaps entry;
    ASSERT_TRUE(readTerminalCaps("xterm-256color", entry));
    // The built-in set has to equal what is read from the entry, so a terminal gets the same bytes
    // whichever of the two is used.
    const TerminalCaps fallback = xtermLikeCaps();
    EXPECT_EQ(fallback.backgroundColourErase, entry.backgroundColourErase);
    EXPECT_EQ(fallback.colours, entry.colours);
    EXPECT_EQ(fallback.ansiColours, entry.ansiColours);
    EXPECT_EQ(fallback.ansiCursor, entry.ansiCursor);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(fallback.foreground[i], entry.foreground[i]) << i;
        EXPECT_EQ(fallback.background[i], entry.background[i]) << i;
    }
    // Pointers to members let one loop read the same string from both sets. A string added to
    // TerminalCaps is compared only once it is listed here too.
    const TerminalString TerminalCaps::*strings[] = {
        &TerminalCaps::cup,  &TerminalCaps::hpa, &TerminalCaps::vpa,  &TerminalCaps::cuf,
        &TerminalCaps::cuf1, &TerminalCaps::cub, &TerminalCaps::cub1, &TerminalCaps::cr,
        &TerminalCaps::home, &TerminalCaps::csr, &TerminalCaps::ind,  &TerminalCaps::ri,
        &TerminalCaps::indn, &TerminalCaps::rin, &TerminalCaps::il,   &TerminalCaps::il1,
        &TerminalCaps::dl,   &TerminalCaps::dl1, &TerminalCaps::el,   &TerminalCaps::ed,
        &TerminalCaps::ech,  &TerminalCaps::rep};
    for (const auto member : strings) {
        const TerminalString& ours = fallback.*member;
        const TerminalString& theirs = entry.*member;
        EXPECT_EQ(ours.text, theirs.text);
        // The split parts are compared as well, since equal text alone would not show that both
        // were taken apart in the same way.
        EXPECT_EQ(ours.numbered, theirs.numbered) << ours.text;
        EXPECT_EQ(ours.prefix, theirs.prefix) << ours.text;
        EXPECT_EQ(ours.middle, theirs.middle) << ours.text;
        EXPECT_EQ(ours.suffix, theirs.suffix) << ours.text;
        EXPECT_EQ(ours.offset, theirs.offset) << ours.text;
    }
}

TEST(TerminalCaps, AnUnknownTypeLeavesTheSetAsItWas) {
    for (const char* term : {"no-such-terminal-type", ""}) {
        // Starting from a filled set shows that a failed read leaves it usable, so a caller can
        // put the fallback in first and keep it.
        TerminalCaps caps = xtermLikeCaps();
        caps.colours = 3;  // a mark that reading must not overwrite
        EXPECT_FALSE(readTerminalCaps(term, caps)) << term;
        EXPECT_EQ(caps.colours, 3) << term;
    }
    TerminalCaps caps;
    // getenv gives a null pointer for an unset variable; that must be refused like an unknown
    // type.
    EXPECT_FALSE(readTerminalCaps(nullptr, caps));
}

}  // namespace
