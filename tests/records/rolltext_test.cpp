// The text of the winners file: code page 437 names out to UTF-8 and back.
#include "records/rolltext.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace {

// Each pair is checked in both directions. For example, byte 0x89 is U+00EB, stored as C3 AB, and
// those two bytes read back as 0x89. Some literals are split because a following b or c would be
// taken as another hex digit of the escape.
TEST(RollText, WritesPrintableAsciiAsItIsAndEveryOtherByteAsItsGlyph) {
    const struct {
        const char* what;
        std::string cp437;
        std::string file;
    } cases[] = {
        {"printable ASCII", "Sam_O'Neil~1", "Sam_O'Neil~1"},
        {"a letter with an accent", "Zo\x89", "Zo\xC3\xAB"},
        {"an escape sequence typed into a name", "A\x1B[2J", "A\xE2\x86\x90[2J"},
        {"the line end and the carriage return", "a\nb\rc",
         "a\xE2\x97\x99"
         "b\xE2\x99\xAA"
         "c"},
        {"delete and the last byte", "\x7F\xFF", "\xE2\x8C\x82\xC2\xA0"},
        {"a block", "\xDB", "\xE2\x96\x88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordToFile(c.cp437), c.file);
        EXPECT_EQ(recordFromFile(c.file), c.cp437);
    }
}

// Nothing written can act on a terminal: no control byte reaches the file.
TEST(RollText, EveryByteButTheBlankComesBackAndNoControlCodeIsWritten) {
    // Starts at 1 because byte 0 is stored as a blank and cannot come back; it is checked after
    // the loop.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string name(1, static_cast<char>(byte));
        const std::string stored = recordToFile(name);
        for (const char c : stored) {
            const unsigned char b = static_cast<unsigned char>(c);
            EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b) << " stored";
        }
        // Only 0x20 to 0x7E are stored as they are. Everything else must take at least two bytes.
        if (byte < 0x20 || byte >= 0x7F) {
            EXPECT_EQ(stored, cp437Utf8(static_cast<unsigned char>(byte)));
            EXPECT_GE(stored.size(), 2u) << "stored as the raw byte";
        }
        EXPECT_EQ(recordFromFile(stored), name);
    }
    EXPECT_EQ(recordToFile(std::string(1, '\0')), " ");
}

// Valid UTF-8 without a counterpart gives one question mark per character, so the three bytes E6
// 97 A5 become a single one. Bytes that do not form valid UTF-8 are kept one by one and swallow
// nothing after them: E2 86 X stays three bytes. F4 8F BF BF is U+10FFFF and valid, while F4 90 80
// 80 lies beyond it and stays as four bytes.
TEST(RollText, ReadsWhatCodePage437LacksAsAQuestionMarkAndBadUtf8AsCodePage437) {
    const struct {
        const char* what;
        std::string file;
        std::string cp437;
    } cases[] = {
        {"a character code page 437 lacks", "\xE6\x97\xA5-\xF0\x9F\x98\x80", "?-?"},
        {"a byte of an older roll", "Zo\x89 won", "Zo\x89 won"},
        {"a lead byte at the end", "Ann\xC3", "Ann\xC3"},
        {"a lead byte before ASCII",
         "\xC3"
         "A",
         "\xC3"
         "A"},
        {"a sequence cut short", "\xE2\x86X", "\xE2\x86X"},
        {"an overlong slash", "\xC0\xAF", "\xC0\xAF"},
        {"a lone continuation byte", "\xAB", "\xAB"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"past the last code point", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "?"},
        {"valid and older bytes mixed", "\xC3\xAB\x89", "\x89\x89"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordFromFile(c.file), c.cp437);
    }
}

}  // namespace
