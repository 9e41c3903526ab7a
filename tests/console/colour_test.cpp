/*
 * Pins the mapping from a Windows attribute byte, foreground in the low four bits and background
 * in the high four, to SGR escape sequences, both in full and as the change between two
 * attributes.
 */
#include "console/colour.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Colour, WindowsIndexToAnsi) {
    // Windows: bit 0 blue, 1 green, 2 red. ANSI: 1 red, 2 green, 4 blue.
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(foregroundSgr(c), (c & 8 ? 90 : 30) + ansi[c & 7]) << c;
        EXPECT_EQ(backgroundSgr(c), (c & 8 ? 100 : 40) + ansi[c & 7]) << c;
    }
    EXPECT_EQ(attributeSgr(7), "\x1b[37;40m");
    EXPECT_EQ(attributeSgr(0x78), "\x1b[90;47m");
    EXPECT_EQ(attributeSgr(95), "\x1b[97;45m");
    EXPECT_EQ(attributeSgr(0xE9), "\x1b[94;103m");
}

TEST(Colour, ChangesWriteOnlyWhatDiffers) {
    EXPECT_EQ(attributeChangeSgr(7, 7), "");
    EXPECT_EQ(attributeChangeSgr(7, 10), "\x1b[92m");
    EXPECT_EQ(attributeChangeSgr(69, 95), "\x1b[97;45m");
    EXPECT_EQ(attributeChangeSgr(120, 126), "\x1b[93m");
    EXPECT_EQ(attributeChangeSgr(0x17, 0x27), "\x1b[42m");
    // From 7 to 69 (0x45), foreground 7 becomes 5 (35) and background 0 becomes 4 (41).
    EXPECT_EQ(attributeChangeSgr(7, 69), "\x1b[35;41m");
}

}  // namespace
