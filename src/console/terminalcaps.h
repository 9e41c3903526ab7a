#pragma once

#include <string>

// One of a terminal's control strings. `text` is the string as the terminfo
// entry spells it (empty when the terminal lacks it). Most entries spell the
// usual ANSI forms, whose expansion is prefix, number, middle, number, suffix,
// each number the parameter plus `offset`; those are marked `numbered` and
// written without the terminfo library.
struct TerminalString {
    std::string text;
    bool numbered = false;
    std::string prefix;
    std::string middle;
    std::string suffix;
    int offset = 0;

    bool present() const { return !text.empty(); }
    // Appends the string with its parameters (as many as it takes).
    void append(std::string& out, int first = 0, int second = 0) const;
    // The number of bytes append would write.
    size_t length(int first = 0, int second = 0) const;
};

// What the painter may use on a terminal, read once when the game starts.
struct TerminalCaps {
    // Erases, insertions and scrolls fill with the background in force (bce);
    // without it they leave the terminal's own default colours.
    bool backgroundColourErase = true;
    // 16, 8 (bright foregrounds are shown bold, bright backgrounds as the
    // plain colour), or 0 (no colours at all).
    int colours = 16;
    // The colour strings are the ANSI SGR forms (30-37/40-47, and 90-97/
    // 100-107 with 16 colours), so both halves may share one sequence.
    bool ansiColours = true;
    // cup is the ANSI CSI row;column H, whose parameters may be left out.
    bool ansiCursor = true;

    // The colour strings for colour indexes 0-15 (ANSI order), already
    // expanded; only the first `colours` are used.
    std::string foreground[16];
    std::string background[16];
    std::string bold;
    std::string sgr0;

    TerminalString cup, hpa, vpa, cuf, cuf1, cub, cub1, cr, home;
    TerminalString csr, ind, ri, indn, rin, il, il1, dl, dl1;
    TerminalString el, ed, ech;
    // Repeat character: the glyph, then how many times in all.
    TerminalString rep;
};

// The set the game always used: an xterm-like terminal with 16 colours,
// background-colour erase, and every sequence above in its ANSI form.
TerminalCaps xtermLikeCaps();

// The capabilities of terminal type `term` from the terminfo database.
// Returns false, leaving `caps` as it was, when the database has no usable
// entry for it (none, or one that cannot move the cursor).
bool readTerminalCaps(const char* term, TerminalCaps& caps);

// $TERM's capabilities, or the xterm-like set when it has no entry.
TerminalCaps terminalCapsFromEnvironment();
