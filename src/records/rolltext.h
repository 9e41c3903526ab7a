#pragma once

#include <string>

// The text of winners.dat is UTF-8, so that the roll reads right in any
// editor and nothing in it acts on a terminal that shows it. The game itself
// speaks code page 437.

// A record as it goes into the file: printable ASCII byte for byte, every
// other byte, control codes included, as the UTF-8 of the glyph it shows as.
std::string recordToFile(const std::string& cp437);

// A record as read from the file, in code page 437: valid UTF-8 is decoded,
// with '?' for a character code page 437 lacks; a byte that is not part of
// valid UTF-8 is taken as code page 437, as rolls written before were.
std::string recordFromFile(const std::string& utf8);
