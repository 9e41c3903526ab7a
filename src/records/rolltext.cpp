#include "records/rolltext.h"

#include "console/cp437.h"

namespace {

bool isPrintableAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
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
    // A byte that is not part of valid UTF-8 is a byte of an older roll.
    Utf8ToCp437 decoder(BadUtf8::CodePage437);
    std::string cp437;
    cp437.reserve(utf8.size());
    for (const char c : utf8) {
        decoder.feed(static_cast<unsigned char>(c), cp437);
    }
    decoder.finish(cp437);
    return cp437;
}
