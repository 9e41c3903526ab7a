/*
 * Builds the escape sequences that change the terminal's colours: writeAttributeChangeSgr does the
 * work through the number functions, and the two string functions wrap it.
 */
#include "console/colour.h"

int ansiColour(int colourIndex) {
    // Blue and red trade places and green stays: index 1 becomes 4, 4 becomes 1, and 6 becomes 3.
    return ((colourIndex & 1) << 2) | (colourIndex & 2) | ((colourIndex & 4) >> 2);
}

int foregroundSgr(int colourIndex) {
    return ((colourIndex & 8) ? 90 : 30) + ansiColour(colourIndex);
}

int backgroundSgr(int colourIndex) {
    return ((colourIndex & 8) ? 100 : 40) + ansiColour(colourIndex);
}

namespace {

// Writes a parameter of two or three digits.
char* writeParameter(int value, char* out) {
    if (value >= 100) {
        *out++ = static_cast<char>('0' + value / 100);
    }
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

int writeAttributeChangeSgr(int from, int to, char* out) {
    // A negative `from` means the colours shown are unknown, so both halves are written. From 0x07
    // to 0x1F both differ, giving parameters 97 and 44.
    const bool foreground = from < 0 || (from & 15) != (to & 15);
    const bool background = from < 0 || (from & 0xF0) != (to & 0xF0);
    if (!foreground && !background) {
        return 0;
    }
    char* end = out;
    *end++ = '\x1b';
    *end++ = '[';
    if (foreground) {
        end = writeParameter(foregroundSgr(to & 15), end);
    }
    if (foreground && background) {
        *end++ = ';';
    }
    if (background) {
        end = writeParameter(backgroundSgr((to >> 4) & 15), end);
    }
    *end++ = 'm';
    return static_cast<int>(end - out);
}

std::string attributeSgr(int attribute) {
    return attributeChangeSgr(-1, attribute);
}

std::string attributeChangeSgr(int from, int to) {
    char sequence[kMaxSgrLength];
    // The length must be passed, as no terminating zero is written.
    return std::string(sequence, static_cast<size_t>(writeAttributeChangeSgr(from, to, sequence)));
}
