// The one UTF-8 decoder, in both of its readings of bytes that are not UTF-8.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds one byte at a time, so a character of several bytes is put together across calls to feed.
std::string decoded(const std::string& utf8, BadUtf8 bad) {
    Utf8ToCp437 decoder(bad);
    std::string out;
    for (const char c : utf8) {
        decoder.feed(static_cast<unsigned char>(c), out);
    }
    // A sequence still open when the input ends is settled here: the lone 0xC3 after "Ann" becomes
    // a question mark or stays 0xC3, by mode.
    decoder.finish(out);
    return out;
}

// The mode matters only for malformed bytes; a well-formed character without a code page 437 form
// gives a question mark in both. A broken sequence gives one question mark in all, or its bytes
// unchanged. The byte that cuts it short is read afresh: in E2 C3 AB, E2 is bad, yet C3 AB still
// gives 0x89.
TEST(Utf8ToCp437, ReadsGoodUtf8AlikeAndBadBytesAsTheModeSays) {
    const struct {
        const char* what;
        std::string utf8;
        std::string asTyped;  // BadUtf8::QuestionMark
        std::string asOlder;  // BadUtf8::CodePage437
    } cases[] = {
        {"ASCII, controls included", std::string("A\x1b[2J\0", 6), std::string("A\x1b[2J\0", 6),
         std::string("A\x1b[2J\0", 6)},
        {"two bytes", "Zo\xC3\xAB", "Zo\x89", "Zo\x89"},
        {"three bytes", "\xE2\x94\x80", "\xC4", "\xC4"},
        {"a symbol below 32", "\xE2\x98\xBA", "\x01", "\x01"},
        {"a character code page 437 lacks", "\xE6\x97\xA5\xF0\x9F\x98\x80", "??", "??"},
        {"a lead byte at the end", "Ann\xC3", "Ann?", "Ann\xC3"},
        {"four bytes cut at the end", "\xF0\x9F\x98", "?", "\xF0\x9F\x98"},
        {"a sequence cut by ASCII", "\xE2\x86X", "?X", "\xE2\x86X"},
        {"a sequence cut by a lead", "\xE2\xC3\xAB", "?\x89", "\xE2\x89"},
        {"a lone continuation byte", "\xAB", "?", "\xAB"},
        {"a byte UTF-8 never uses", "\xC0\xAF\xFF", "???", "\xC0\xAF\xFF"},
        {"an overlong three bytes", "\xE0\x80\xAF", "?", "\xE0\x80\xAF"},
        {"a surrogate", "\xED\xA0\x80", "?", "\xED\xA0\x80"},
        {"past the last code point", "\xF4\x90\x80\x80", "?", "\xF4\x90\x80\x80"},
        {"valid, then an older byte", "\xC3\xAB\x89", "\x89?", "\x89\x89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decoded(c.utf8, BadUtf8::QuestionMark), c.asTyped);
        EXPECT_EQ(decoded(c.utf8, BadUtf8::CodePage437), c.asOlder);
    }
}

}  // namespace
