#pragma once

#include <string>

#include "console/cp437.h"

// The character set the terminal is spoken to in. The game's own bytes are
// code page 437 either way; this decides how each reaches the screen and how
// typed bytes are read back.
//  Utf8:  every byte as its code page 437 glyph in UTF-8.
//  Ascii: every byte as a plain ASCII stand-in that keeps the board readable;
//         typed bytes are taken as they come, any byte above 127 as '?'.
enum class Charset { Utf8, Ascii };

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the C
// library reports it: Utf8 for UTF-8, Ascii for anything else. The process
// locale is left as it was.
Charset localeCharset();

// The character set to use when none was asked for: the locale's on a
// terminal; UTF-8 when standard output is a pipe or a file, so that the byte
// stream written there never depends on the locale.
Charset defaultCharset();

// Utf8 when the name of a character set (as the system names a locale's)
// or of a locale ("en_GB.UTF-8", "C.utf8") says UTF-8, Ascii otherwise.
Charset charsetOfCodeset(const std::string& codeset);
Charset charsetOfLocaleName(const std::string& locale);

// The ASCII stand-in of a code page 437 byte: printable, and a blank only for
// the blanks 0, 32 and 255.
char asciiStandIn(unsigned char byte);

// What the terminal is sent for one game byte (the line end excepted) in a
// character set.
const std::string& glyphBytes(Charset charset, unsigned char byte);

// Turns typed bytes into code page 437 bytes in the terminal's character set,
// one byte at a time.
class TypedInput {
  public:
    explicit TypedInput(Charset charset = Charset::Utf8) : charset_(charset) {}
    void feed(unsigned char byte, std::string& out);
    // The input has ended: a character left unfinished becomes "?".
    void finish(std::string& out);

  private:
    Charset charset_;
    Utf8ToCp437 utf8_;
};
