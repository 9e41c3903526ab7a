#pragma once

#include <string>

// Console attributes: bits 0-3 the foreground, bits 4-7 the background, each a
// colour index whose bit 0 is blue, bit 1 green, bit 2 red and bit 3 intensity.

// The ANSI colour number (0-7) of a colour index's blue, green and red bits.
int ansiColour(int colourIndex);

// SGR parameter for a foreground colour index: 30-37, or 90-97 with intensity.
int foregroundSgr(int colourIndex);

// SGR parameter for a background colour index: 40-47, or 100-107 with intensity.
int backgroundSgr(int colourIndex);

// The escape sequence that sets both colours of an attribute.
std::string attributeSgr(int attribute);

// The shortest escape sequence that turns attribute `from` into `to`: only the
// half that changed, or nothing at all when both halves are the same.
std::string attributeChangeSgr(int from, int to);

// The same sequence written into `out` (at least kMaxSgrLength bytes); returns
// its length. Allocates nothing: this is on the path of every board redraw.
constexpr int kMaxSgrLength = 12;
int writeAttributeChangeSgr(int from, int to, char* out);
