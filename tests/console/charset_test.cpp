/*
 * Checks how the game's code page 437 bytes reach a terminal and how typed bytes come back, in
 * both ASCII and UTF-8. The tables go from single bytes, through a ScreenBuffer writing to a
 * string, to a KeyboardBuffer reading from a pipe. The last tests cover the choice between the two
 * character sets, first from a bare name and then from the environment. Those change the variables
 * of the whole process, so they go through a guard object that restores them.
 */
#include "console/charset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"

namespace {

// In code page 437 the bytes 0 and 255 show as empty cells just like the space, so these three
// alone may become a space.
bool isBlankByte(int b) {
    return b == 0 || b == 32 || b == 255;
}

TEST(AsciiStandIn, EveryByteIsPrintableAndOnlyBlanksAreBlank) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) {
        const char c = asciiStandIn(static_cast<unsigned char>(b));
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << b << " gives byte " << int(c);
        EXPECT_EQ(c == ' ', isBlankByte(b)) << b << " gives '" << c << "'";
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(c, static_cast<char>(b)) << "ASCII stays itself";
        }
    }
}

TEST(AsciiStandIn, FamiliesOfGlyphsKeepTheirShape) {
    struct Family {
        const char* name;
        int first;
        int last;
        const char* allowed;
    };
    const Family families[] = {
        {"shades", 176, 178, "#:."}, {"box lines", 179, 218, "-|+"}, {"blocks", 219, 223, "#:."},
        {"square", 254, 254, "#:."}, {"smiling faces", 1, 2, "@"},
    };
    for (const Family& f : families) {
        for (int b = f.first; b <= f.last; ++b) {
            const char c = asciiStandIn(static_cast<unsigned char>(b));
            EXPECT_NE(std::string(f.allowed).find(c), std::string::npos)
                << f.name << ": " << b << " gives '" << c << "'";
        }
    }
    // The room fill must differ from the light shade, and a horizontal line
    // from a vertical one, or the board loses its shapes.
    EXPECT_NE(asciiStandIn(178), asciiStandIn(176));
    // The family check above accepts any of the three line characters, so the directions are
    // pinned here: 196 and 205 are the single and double horizontal lines, 179 and 186 the
    // vertical ones.
    EXPECT_EQ(asciiStandIn(196), '-');
    EXPECT_EQ(asciiStandIn(205), '-');
    EXPECT_EQ(asciiStandIn(179), '|');
    EXPECT_EQ(asciiStandIn(186), '|');

    struct Case {
        int byte;
        char standIn;
    };
    const Case cases[] = {
        // arrows: the board's doors, and the pointers and triangles
        {24, '^'},
        {25, 'v'},
        {26, '>'},
        {27, '<'},
        {16, '>'},
        {17, '<'},
        {30, '^'},
        {31, 'v'},
        // letters with accents as the bare letter, both cases
        {128, 'C'},
        {129, 'u'},
        {130, 'e'},
        {133, 'a'},
        {135, 'c'},
        {139, 'i'},
        {142, 'A'},
        {144, 'E'},
        {148, 'o'},
        {152, 'y'},
        {153, 'O'},
        {154, 'U'},
        {160, 'a'},
        {161, 'i'},
        {162, 'o'},
        {163, 'u'},
        {164, 'n'},
        {165, 'N'},
        // the dots of the winner picture
        {249, '.'},
        {250, '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiStandIn(static_cast<unsigned char>(c.byte)), c.standIn) << c.byte;
    }
}

TEST(GlyphBytes, FollowTheCharset) {
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        EXPECT_EQ(glyphBytes(Charset::Ascii, byte), std::string(1, asciiStandIn(byte))) << b;
        // For UTF-8 the answer must match cp437Utf8 for all 256 bytes, control codes included.
        EXPECT_EQ(glyphBytes(Charset::Utf8, byte), cp437Utf8(byte)) << b;
    }
}

TEST(GlyphBytes, TerminalScreenInAsciiSendsOnlyAsciiAndKeepsColours) {
    std::string sink;
    {
        ScreenBuffer screen(ScreenMode::Stream, &sink, Charset::Ascii);
        std::ostream out(&screen);
        // Traced through: 0x89 becomes e, 0x02 @, 0xdd a colon, 0xb2 # and 0x18 ^, while the
        // newline stays. The escape byte turns into <, so "[2J" is shown as text and can't clear
        // the screen, and 0xff ends as a space.
        out << "Zo\x89 \x02\xdd\xb2\x18\n\x1b[2J\xff";
        // Raw output skips the substitution, which is how colours survive. It must also land after
        // the text streamed before it.
        screen.writeRaw("\x1b[91m");
        out << "\x01";
        screen.flushPending();
    }
    // The ?2026h and ?2026l around the text begin and end a synchronised update, so the terminal
    // can show it in one go.
    EXPECT_EQ(sink, "\x1b[?2026hZoe @:#^\n<[2J \x1b[91m@\x1b[?2026l");
}

// What the keyboard buffer makes of typed bytes, read back through a pipe as
// the terminal would deliver them; it reads in the character set of the screen
// it belongs to.
std::string typed(const std::string& bytes, Charset charset) {
    // The bytes are written and the writing end closed before any reading, so the reader meets the
    // end of input instead of waiting. This works in one thread only while the bytes fit in the
    // pipe.
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return std::string();
    }
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    std::string read;
    {
        // Declared in this order so that the keyboard goes first, then the screen it points to,
        // then the string the screen writes to. The block ends before the reading end is closed.
        std::string shown;
        ScreenBuffer screen(ScreenMode::Stream, &shown, charset);
        KeyboardBuffer keyboard(fds[0], &screen);
        std::istream in(&keyboard);
        // Uses get because >> would skip spaces and newlines.
        for (char c = 0; in.get(c);) {
            read += c;
        }
    }
    ::close(fds[0]);
    return read;
}

TEST(TypedInput, AsciiTakesBytesAsTheyComeAndHighBytesAsQuestionMarks) {
    struct Case {
        std::string bytes;
        std::string read;
    };
    // Each byte from 0x80 up gives its own question mark, so a two-byte letter gives two. The case
    // with a zero byte states its length, 6, as the string would otherwise stop at the zero.
    const Case cases[] = {
        {"Ann\n", "Ann\n"},
        {"Zo\xc3\xab\n", "Zo??\n"},  // UTF-8 is not decoded
        {"Zo\xeb\n", "Zo?\n"},       // nor is Latin-1
        {"\x80\xff", "??"},
        {std::string("\x1b[A\x01\0\x7f", 6), std::string("\x1b[A\x01\0\x7f", 6)},
        {"\xe2\x94", "??"},  // nothing is held back at the end of the input
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typed(c.bytes, Charset::Ascii), c.read) << c.bytes;
    }
}

TEST(TypedInput, Utf8IsDecodedToCodePage437) {
    // The bytes c3 ab are one letter, e with two dots, which is 0x89 in code page 437. Below, a
    // three-byte character cut off after two bytes gives a single question mark, where ASCII gives
    // two.
    EXPECT_EQ(typed("Zo\xc3\xab\n", Charset::Utf8), "Zo\x89\n");
    EXPECT_EQ(typed("x\xe2\x94", Charset::Utf8), "x?");
}

TEST(CharsetNames, Utf8OnlyWhenTheNameSaysSo) {
    struct Case {
        const char* name;
        Charset codeset;
        Charset locale;
    };
    const Charset U = Charset::Utf8;
    const Charset A = Charset::Ascii;
    // Each name is tried both ways. A codeset must be the whole name, while a locale name carries
    // it after the dot and before any @, so "UTF-8" counts only as the first and "en_GB.UTF-8"
    // only as the second.
    const Case cases[] = {
        {"UTF-8", U, A},
        {"utf8", U, A},
        {"ANSI_X3.4-1968", A, A},
        {"ISO-8859-1", A, A},
        {"UTF-16", A, A},
        {"", A, A},
        {"en_GB.UTF-8", A, U},
        {"C.utf8", A, U},
        {"de_DE.UTF-8@euro", A, U},
        {"en_US.ISO-8859-1", A, A},
        {"C", A, A},
        {"POSIX", A, A},
        {"en_US", A, A},
        {"fr_FR.utf8@euro", A, U},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charsetOfCodeset(c.name), c.codeset) << c.name;
        EXPECT_EQ(charsetOfLocaleName(c.name), c.locale) << c.name;
    }
}

// Sets the locale variables for one test and puts them back after.
class LocaleEnvironment {
  public:
    // Clears all three variables after saving them, so the machine's own settings can't decide a
    // test. The values are copied because the pointer from getenv may not outlive the unsetenv.
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
            ::unsetenv(kNames[i]);
        }
    }
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) {
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }
    // Pass only names listed in kNames; another variable would not be put back.
    void set(const char* name, const char* value) { ::setenv(name, value, 1); }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // An empty optional means the variable was not set, which differs from set to an empty string,
    // and the destructor restores each accordingly.
    std::optional<std::string> saved_[3];
};

TEST(LocaleCharset, FollowsTheEnvironmentAndLeavesTheLocaleAlone) {
    // Called with a null pointer, setlocale only asks. The answer is copied, as a later call may
    // overwrite its buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    struct Case {
        const char* variable;
        const char* value;
        Charset expected;
    };
    const Case cases[] = {
        {"LC_ALL", "C.UTF-8", Charset::Utf8},
        {"LC_ALL", "C", Charset::Ascii},
        {"LANG", "C.UTF-8", Charset::Utf8},
        {"LC_CTYPE", "POSIX", Charset::Ascii},
        // Not installed: the name still tells what the terminal speaks.
        {"LANG", "xx_YY.UTF-8", Charset::Utf8},
        {"LC_ALL", "xx_YY", Charset::Ascii},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a variable set by one row is gone before the next.
        LocaleEnvironment environment;
        environment.set(c.variable, c.value);
        EXPECT_EQ(localeCharset(), c.expected) << c.variable << "=" << c.value;
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    }
    {
        LocaleEnvironment nothingSet;
        EXPECT_EQ(localeCharset(), Charset::Ascii);
    }
    {
        // LC_ALL outranks LANG.
        LocaleEnvironment environment;
        environment.set("LANG", "C.UTF-8");
        environment.set("LC_ALL", "C");
        EXPECT_EQ(localeCharset(), Charset::Ascii);
    }
}

}  // namespace
