#include "records/rolltext.h"

#include "console/cp437.h"

namespace {

bool isPrintableAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at` (two to four bytes),
// with its code point; 0 when the bytes there are no such character.
size_t multiByteAt(const std::string& text, size_t at, char32_t& cp) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(next)) {
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

std::string recordToFile(const std::string& cp437) {
    std::string utf8;
    for (const char c : cp437) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isPrintableAscii(byte)) {
            utf8 += c;
        } else {
            utf8 += cp437Utf8(byte);
        }
    }
    return utf8;
}

std::string recordFromFile(const std::string& utf8) {
    std::string cp437;
    for (size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const size_t length = multiByteAt(utf8, at, cp);
        if (length == 0) {
            cp437 += utf8[at];  // ASCII, or a byte of an older roll
            ++at;
            continue;
        }
        const int byte = cp437FromCodePoint(cp);
        cp437 += byte < 0 ? '?' : static_cast<char>(byte);
        at += length;
    }
    return cp437;
}
