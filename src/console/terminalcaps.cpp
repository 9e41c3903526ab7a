/*
 * Gathers the control strings of a terminal type and prepares the common ones for quick writing.
 * Each string is read by name, stripped of padding, and then tried with sample parameters; where
 * the results show plain numbers between fixed pieces, the pieces are kept, and append and length
 * work from them without expanding the string again. Strings of another shape still go through the
 * full expansion. The environment's terminal type is laid over a set of xterm-like defaults, which
 * stand when the type cannot be read.
 */
#include "console/terminalcaps.h"

#include <charconv>
#include <cstdlib>

#include "platform/terminaltypes.h"

namespace {

void appendNumber(int value, std::string& out) {
    // Twelve characters hold the longest 32-bit value, "-2147483648" (11). to_chars writes no
    // terminator, so the end it returns bounds the append.
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string expand(const std::string& text, int first, int second) {
    return platform::withParameters(text.c_str(), first, second);
}

// Sets `numbered` when the expansion for two sample parameters shows the
// plain form: prefix, number, middle, number, suffix (one or two numbers).
void findNumberedForm(TerminalString& s, int parameters) {
    // Works by guess and check: each offset and prefix is tried, the middle and suffix are cut
    // from the first sample, and the guess stands only if it rebuilds both samples exactly. When
    // none fits, `numbered` stays false and the string is expanded at each use.
    s.numbered = false;
    if (!s.present()) {
        return;
    }
    // The offset is what the string adds to its parameter: 1 where %i makes positions count from
    // one, 0 for a plain count.
    for (int offset : {0, 1, -1}) {
        for (const std::string& prefix : {std::string("\x1b["), std::string()}) {
            const auto build = [&](int a, int b, const std::string& middle,
                                   const std::string& suffix) {
                std::string out = prefix;
                appendNumber(a + offset, out);
                if (parameters == 2) {
                    out += middle;
                    appendNumber(b + offset, out);
                }
                return out + suffix;
            };
            // With cup as "\x1b[%i%p1%d;%p2%dH" this is "\x1b[8;346H". Offset 0 looks for "\x1b[7"
            // and fails; offset 1 finds "\x1b[8", then "346", which leaves ";" as the middle and
            // "H" as the suffix. The second sample must then equal "\x1b[62;10H".
            const std::string sample = expand(s.text, 7, 345);
            const std::string other = expand(s.text, 61, 9);
            // The middle and suffix are what is left once the numbers are
            // found in the sample.
            std::string head = prefix;
            appendNumber(7 + offset, head);
            if (sample.compare(0, head.size(), head) != 0) {
                continue;
            }
            std::string rest = sample.substr(head.size());
            std::string middle;
            if (parameters == 2) {
                std::string second;
                appendNumber(345 + offset, second);
                const size_t at = rest.find(second);
                if (at == std::string::npos) {
                    continue;
                }
                middle = rest.substr(0, at);
                rest = rest.substr(at + second.size());
            }
            // The second sample turns down a string that fits the first by chance. A suffix that
            // starts with a digit is refused as well, since it would run into the number before
            // it.
            if (build(7, 345, middle, rest) == sample && build(61, 9, middle, rest) == other &&
                (rest.empty() || !(rest[0] >= '0' && rest[0] <= '9'))) {
                s.numbered = true;
                s.prefix = prefix;
                s.middle = middle;
                s.suffix = rest;
                s.offset = offset;
                return;
            }
        }
    }
}

// The repeat string puts the glyph first; its count part may be numbered.
void findRepeatForm(TerminalString& s) {
    s.numbered = false;
    if (!s.present()) {
        return;
    }
    // Here the first parameter is the glyph and the second the count. "%p1%c\x1b[%p2%{1}%-%db"
    // gives "x\x1b[344b", so offset -1 finds "344", and the check for 9 expects "x\x1b[8b".
    const std::string sample = expand(s.text, 'x', 345);
    const std::string other = expand(s.text, 'x', 9);
    if (sample.empty() || sample[0] != 'x') {
        return;
    }
    TerminalString count;
    count.text = s.text;
    for (int offset : {0, -1}) {
        std::string number;
        appendNumber(345 + offset, number);
        const size_t at = sample.find(number);
        if (at == std::string::npos) {
            continue;
        }
        // The glyph is left out of the prefix, so the numbered form does not write it and takes
        // the count as its first number, while the unnumbered text takes the glyph first and the
        // count second. `at` is at least 1, as the sample starts with 'x'.
        const std::string prefix = sample.substr(1, at - 1);
        const std::string suffix = sample.substr(at + number.size());
        std::string again = "x" + prefix;
        appendNumber(9 + offset, again);
        if (again + suffix == other) {
            s.numbered = true;
            s.prefix = prefix;
            s.suffix = suffix;
            s.offset = offset;
            return;
        }
    }
}

TerminalString fixed(const char* text) {
    TerminalString s;
    s.text = text;
    return s;
}

TerminalString numbered(const char* text, const char* prefix, const char* middle,
                        const char* suffix, int offset) {
    TerminalString s;
    s.text = text;
    s.numbered = true;
    s.prefix = prefix;
    s.middle = middle;
    s.suffix = suffix;
    s.offset = offset;
    return s;
}

// Colours 0 to 7 give 30 to 37 and the bright ones, 8 to 15, give 90 to 97: 1 is "\x1b[31m", 9 is
// "\x1b[91m".
std::string ansiForeground(int index) {
    std::string out = "\x1b[";
    appendNumber((index >= 8 ? 90 : 30) + index % 8, out);
    return out + "m";
}

std::string ansiBackground(int index) {
    std::string out = "\x1b[";
    appendNumber((index >= 8 ? 100 : 40) + index % 8, out);
    return out + "m";
}

// Without the padding ("$<5>", "$<2*/>"), which delays a terminal of a
// slow line; delays are not needed on today's, and the painter writes the
// strings itself.
std::string withoutPadding(const char* value) {
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* q = p + 2;
            while ((*q >= '0' && *q <= '9') || *q == '.' || *q == '*' || *q == '/') {
                ++q;
            }
            if (*q == '>') {
                // Left on the '>', which the loop's own step then passes. A "$<" that is not
                // closed this way is copied as ordinary text.
                p = q;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// A capability the type lacks leaves the text empty. The value is copied, so it can be used after
// the type is closed.
TerminalString stringCap(const char* name) {
    TerminalString s;
    const char* value = platform::terminalString(name);
    if (value != nullptr) {
        s.text = withoutPadding(value);
    }
    return s;
}

}  // namespace

void TerminalString::append(std::string& out, int first, int second) const {
    if (!numbered) {
        out += expand(text, first, second);
        return;
    }
    out += prefix;
    appendNumber(first + offset, out);
    // An empty middle stands for a string with one number; `second` is then ignored.
    if (!middle.empty()) {
        out += middle;
        appendNumber(second + offset, out);
    }
    out += suffix;
}

// Has to count exactly what append would write for the same parameters, so the two must change
// together.
size_t TerminalString::length(int first, int second) const {
    if (!numbered) {
        return expand(text, first, second).size();
    }
    const auto digits = [](int value) {
        // A negative value starts at two characters, for its sign and first digit: -12 counts 3.
        size_t n = value < 0 ? 2 : 1;
        for (value = value < 0 ? -value : value; value >= 10; value /= 10) {
            ++n;
        }
        return n;
    };
    return prefix.size() + digits(first + offset) +
           (middle.empty() ? 0 : middle.size() + digits(second + offset)) + suffix.size();
}

TerminalCaps xtermLikeCaps() {
    TerminalCaps caps;
    for (int i = 0; i < 16; ++i) {
        caps.foreground[i] = ansiForeground(i);
        caps.background[i] = ansiBackground(i);
    }
    caps.bold = "\x1b[1m";
    caps.sgr0 = "\x1b(B\x1b[m";
    // In these entries the pieces are given by hand and must describe the same string as the text
    // before them. Positions are passed counting from zero, so row 0, column 0 becomes
    // "\x1b[1;1H"; plain counts, as in cuf, have offset 0.
    caps.cup = numbered("\x1b[%i%p1%d;%p2%dH", "\x1b[", ";", "H", 1);
    caps.hpa = numbered("\x1b[%i%p1%dG", "\x1b[", "", "G", 1);
    caps.vpa = numbered("\x1b[%i%p1%dd", "\x1b[", "", "d", 1);
    caps.cuf = numbered("\x1b[%p1%dC", "\x1b[", "", "C", 0);
    caps.cuf1 = fixed("\x1b[C");
    caps.cub = numbered("\x1b[%p1%dD", "\x1b[", "", "D", 0);
    caps.cub1 = fixed("\b");
    caps.cr = fixed("\r");
    caps.home = fixed("\x1b[H");
    caps.csr = numbered("\x1b[%i%p1%d;%p2%dr", "\x1b[", ";", "r", 1);
    caps.ind = fixed("\n");
    caps.ri = fixed("\x1bM");
    caps.indn = numbered("\x1b[%p1%dS", "\x1b[", "", "S", 0);
    caps.rin = numbered("\x1b[%p1%dT", "\x1b[", "", "T", 0);
    caps.il = numbered("\x1b[%p1%dL", "\x1b[", "", "L", 0);
    caps.il1 = fixed("\x1b[L");
    caps.dl = numbered("\x1b[%p1%dM", "\x1b[", "", "M", 0);
    caps.dl1 = fixed("\x1b[M");
    caps.el = fixed("\x1b[K");
    caps.ed = fixed("\x1b[J");
    caps.ech = numbered("\x1b[%p1%dX", "\x1b[", "", "X", 0);
    // The text sends the glyph and then repeats it count - 1 times, hence the offset of -1; the
    // prefix leaves the glyph out, as findRepeatForm does.
    caps.rep = numbered("%p1%c\x1b[%p2%{1}%-%db", "\x1b[", "", "b", -1);
    return caps;
}

bool readTerminalCaps(const char* term, TerminalCaps& caps) {
    if (term == nullptr || *term == '\0') {
        return false;
    }
    if (!platform::openTerminalType(term)) {
        return false;
    }
    // Filled apart from `caps`, which is assigned only at the end, so a failed read leaves the
    // caller's values as they were.
    TerminalCaps read;
    read.cup = stringCap("cup");
    // Moving the cursor is the one ability required. A type without it still passes through
    // closeTerminalType below before the failure is returned.
    bool usable = read.cup.present();
    if (usable) {
        read.backgroundColourErase = platform::terminalFlag("bce");
        read.hpa = stringCap("hpa");
        read.vpa = stringCap("vpa");
        read.cuf = stringCap("cuf");
        read.cuf1 = stringCap("cuf1");
        read.cub = stringCap("cub");
        read.cub1 = stringCap("cub1");
        read.cr = stringCap("cr");
        read.home = stringCap("home");
        read.csr = stringCap("csr");
        read.ind = stringCap("ind");
        read.ri = stringCap("ri");
        read.indn = stringCap("indn");
        read.rin = stringCap("rin");
        read.il = stringCap("il");
        read.il1 = stringCap("il1");
        read.dl = stringCap("dl");
        read.dl1 = stringCap("dl1");
        read.el = stringCap("el");
        read.ed = stringCap("ed");
        read.ech = stringCap("ech");
        read.rep = stringCap("rep");
        const TerminalString setaf = stringCap("setaf");
        const TerminalString setab = stringCap("setab");
        read.bold = stringCap("bold").text;
        read.sgr0 = stringCap("sgr0").text;
        const int colours = platform::terminalNumber("colors");
        // Colour needs both setting strings and at least eight colours. The count is then brought
        // down to 8 or 16: 256 gives 16, and so does 88.
        if (!setaf.present() || !setab.present() || colours < 8) {
            read.colours = 0;
        } else {
            // Bold is how the eight-colour terminals show intensity; without
            // a way back from it, there is no intensity.
            read.colours = colours >= 16 ? 16 : 8;
        }
        // Holds only while every colour string read equals the one ansiForeground or
        // ansiBackground builds; a single difference clears it.
        read.ansiColours = read.colours > 0;
        for (int i = 0; i < read.colours; ++i) {
            read.foreground[i] = expand(setaf.text, i, 0);
            read.background[i] = expand(setab.text, i, 0);
            read.ansiColours = read.ansiColours && read.foreground[i] == ansiForeground(i) &&
                               read.background[i] == ansiBackground(i);
        }
        if (read.colours == 8) {
            // rfind from position 0 tests how sgr0 begins, so a reset with more after it, such as
            // "\x1b[m\x0f", still counts as plain.
            const bool plainReset = read.sgr0.rfind("\x1b[m", 0) == 0 ||
                                    read.sgr0.rfind("\x1b[0m", 0) == 0 ||
                                    read.sgr0.rfind("\x1b(B\x1b[m", 0) == 0;
            read.ansiColours = read.ansiColours && read.bold == "\x1b[1m" && plainReset;
        }
    }
    platform::closeTerminalType();
    if (!usable) {
        return false;
    }
    for (TerminalString* s : {&read.hpa, &read.vpa, &read.cuf, &read.cub, &read.indn, &read.rin,
                              &read.il, &read.dl, &read.ech}) {
        findNumberedForm(*s, 1);
    }
    findNumberedForm(read.cup, 2);
    findNumberedForm(read.csr, 2);
    findRepeatForm(read.rep);
    // True only for the standard cursor string, row before column and both counted from one.
    read.ansiCursor = read.cup.numbered && read.cup.prefix == "\x1b[" && read.cup.middle == ";" &&
                      read.cup.suffix == "H" && read.cup.offset == 1;
    caps = read;
    return true;
}

TerminalCaps terminalCapsFromEnvironment() {
    // The defaults go in first because the result of the read is not looked at: with TERM unset or
    // unknown they are what is returned.
    TerminalCaps caps = xtermLikeCaps();
    readTerminalCaps(std::getenv("TERM"), caps);
    return caps;
}
