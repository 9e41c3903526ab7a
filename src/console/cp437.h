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

// Turns typed UTF-8 into code page 437 bytes, one byte at a time, so that a
// character split over two reads is still decoded whole. A character that code
// page 437 cannot show, and any malformed sequence, becomes "?".
class Utf8ToCp437 {
  public:
    void feed(unsigned char byte, std::string& out);
    // The input has ended: a character left unfinished becomes "?".
    void finish(std::string& out);

  private:
    void start(char32_t bits, int needed, char32_t minimum);
    void emit(std::string& out);

    char32_t codePoint_ = 0;
    char32_t minimum_ = 0;
    int needed_ = 0;
};
