#pragma once

#include <string>

// Code page 437: the byte the game writes and the glyph the player sees.

// The Unicode code point of the glyph a byte shows as.
char32_t cp437Glyph(unsigned char byte);

// The glyph of a byte encoded as UTF-8, ready to go to a terminal.
const std::string& cp437Utf8(unsigned char byte);

// The byte whose glyph is the code point, or -1 when code page 437 has none.
// Code points below 128 are their own byte.
int cp437FromCodePoint(char32_t cp);

// How bytes that are not well-formed UTF-8 read.
//  QuestionMark: each malformed sequence, a stray byte or a sequence cut short
//                or out of range, becomes one "?" (what is typed).
//  CodePage437:  each such byte is taken as the code page 437 byte it is (what
//                files written before UTF-8 hold).
// Either way a well-formed character that code page 437 cannot show is "?".
enum class BadUtf8 { QuestionMark, CodePage437 };

// Turns UTF-8 into code page 437 bytes, one byte at a time, so that a
// character split over two reads is still decoded whole.
class Utf8ToCp437 {
  public:
    explicit Utf8ToCp437(BadUtf8 bad = BadUtf8::QuestionMark) : bad_(bad) {}

    void feed(unsigned char byte, std::string& out);
    // The input has ended: a character left unfinished reads as bad bytes.
    void finish(std::string& out);

  private:
    void start(unsigned char lead, char32_t bits, int needed, char32_t minimum);
    void emit(std::string& out);
    // The bytes of the sequence begun, which are not UTF-8, as `bad_` reads them.
    void dropHeld(std::string& out);

    BadUtf8 bad_;
    char32_t codePoint_ = 0;
    char32_t minimum_ = 0;
    int needed_ = 0;
    unsigned char held_[4] = {};
    int heldCount_ = 0;
};
