#include "console/charset.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/handle.h"
#include "platform/locale.h"
#include "platform/terminal.h"

namespace {

// Stand-ins for the glyphs of the control codes 0 to 31; 32 to 126 are ASCII
// already.
constexpr char kControlStandIns[] =
    " @@*****#o#mf~~*"   // 00  blank, faces, suits, bullets, male, female, notes, sun
    "><|!PS=|^v><L-^v";  // 10  pointers, arrows, pilcrow, section, bar, angle

// Stand-ins for 127 (the house) and the upper half, sixteen to a row.
constexpr char kHouseStandIn = '^';
constexpr char kHighStandIns[] =
    "CueaaaaceeeiiiAA"   // 80  accented letters as the bare letter
    "EaAooouuyOUcLYPf"   // 90  ... and currency signs
    "aiounNao?--//!<>"   // A0  ... inverted marks, fractions, guillemets
    ".:#|++++++|+++++"   // B0  shades, then box lines
    "++++-++++++++-++"   // C0
    "+++++++++++##::#"   // D0  ... then blocks and half blocks
    "asGpSsutFOOd8fen"   // E0  Greek letters and signs
    "=+><||/~o..vn2# ";  // F0  ... the square, and the no-break space

static_assert(sizeof kControlStandIns == 32 + 1, "one stand-in for each control code");
static_assert(sizeof kHighStandIns == 128 + 1, "one stand-in for each byte above 127");

struct AsciiBytes {
    std::array<std::string, 256> text;
    AsciiBytes() {
        for (int b = 0; b < 256; ++b) {
            text[b] = std::string(1, asciiStandIn(static_cast<unsigned char>(b)));
        }
    }
};

const AsciiBytes& asciiBytes() {
    static const AsciiBytes table;
    return table;
}

// Lower case, without '-' and '_': "UTF-8", "utf8" and "Utf_8" all read "utf8".
std::string folded(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c != '-' && c != '_') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// The locale the C library would take from the environment: the first of
// these that is set and not empty.
std::string localeNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

}  // namespace

Charset charsetOfCodeset(const std::string& codeset) {
    return folded(codeset) == "utf8" ? Charset::Utf8 : Charset::Ascii;
}

Charset charsetOfLocaleName(const std::string& locale) {
    // "language_TERRITORY.codeset@modifier"
    const size_t dot = locale.find('.');
    if (dot == std::string::npos) {
        return Charset::Ascii;
    }
    return charsetOfCodeset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
}

Charset localeCharset() {
    // Only the character set is taken; the game's text, numbers and dates
    // stay in the locale they were written for.
    const std::string codeset = platform::userLocaleCodeset();
    if (!codeset.empty()) {
        return charsetOfCodeset(codeset);
    }
    // The locale named is not installed. Its name still tells what the
    // terminal was set up for, as it does for other terminal programs.
    return charsetOfLocaleName(localeNameFromEnvironment());
}

Charset defaultCharset() {
    return platform::isTerminal(platform::standardOutput()) ? localeCharset() : Charset::Utf8;
}

char asciiStandIn(unsigned char byte) {
    if (byte < 32) {
        return kControlStandIns[byte];
    }
    if (byte < 127) {
        return static_cast<char>(byte);
    }
    if (byte == 127) {
        return kHouseStandIn;
    }
    return kHighStandIns[byte - 128];
}

const std::string& glyphBytes(Charset charset, unsigned char byte) {
    return charset == Charset::Ascii ? asciiBytes().text[byte] : cp437Utf8(byte);
}

void TypedInput::feed(unsigned char byte, std::string& out) {
    if (charset_ == Charset::Ascii) {
        out += byte < 0x80 ? static_cast<char>(byte) : '?';
        return;
    }
    utf8_.feed(byte, out);
}

void TypedInput::finish(std::string& out) {
    utf8_.finish(out);
}
