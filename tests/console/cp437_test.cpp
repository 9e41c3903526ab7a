// The one UTF-8 decoder, in both of its readings of bytes that are not UTF-8.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds one byte per call, so the decoder has to hold a partial sequence from one call to the
// next.
std::string decoded(const std::string& utf8, BadUtf8 bad) {
    Utf8ToCp437 decoder(bad);
    std::string out;
    for (const char c : utf8) {
        decoder.feed(static_cast<unsigned char>(c), out);
    }
    // Has to come last: a sequence still open when the text ends is settled only here, so without
    // it the trailing C3 of the "Ann" case would leave no trace.
    decoder.finish(out);
    return out;
}

TEST(Utf8ToCp437, ReadsGoodUtf8AlikeAndBadBytesAsTheModeSays) {
    // A sequence that is bad as a whole gives one question mark, as E0 80 AF does, while C0 AF FF
    // gives three because each byte is rejected by itself. In the other mode the same bytes come
    // through unchanged. A well-formed character that has no code page 437 byte gives a question
    // mark in both modes.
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
    // Starts at 1 because byte 0 shows as a space, the glyph of byte 32, and so cannot map back to
    // 0. Two bytes sharing a glyph would fail here, since the reverse lookup returns one value for
    // both.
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
            // The length is tested first: the lead byte of a longer glyph is negative where char
            // is signed and would otherwise count as below 0x20.
            const std::string& out = cp437Utf8(static_cast<unsigned char>(b));
            EXPECT_FALSE(out.size() == 1 && (out[0] < 0x20 || out[0] == 0x7F)) << b;
        }
    }
}

// Uses the decoder's default mode, which the cases below expect to turn bad bytes into question
// marks.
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
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(decode("a\xff"
                     "b"),
              "a?b");                        // a byte UTF-8 never uses
    EXPECT_EQ(decode("\x80z"), "?z");        // stray continuation
    EXPECT_EQ(decode("\xc3z"), "?z");        // sequence cut short
    EXPECT_EQ(decode("\xc0\xaf"), "??");     // overlong form
    EXPECT_EQ(decode("\xed\xa0\x80"), "?");  // surrogate
    EXPECT_EQ(decode("x\xe2\x94"), "x?");    // input ended mid-character
    // The explicit length keeps the final NUL, which a plain literal would lose.
    EXPECT_EQ(decode(std::string("\x1b\x01\0", 3)), std::string("\x1b\x01\0", 3));
}

}  // namespace
