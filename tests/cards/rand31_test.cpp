#include "cards/rand31.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The first values of the GNU C library's rand() after srand(1), and after
// srand(0), which it takes for 1: the sequence every seed-1 game is dealt from.
TEST(Rand31, SeedOneGivesTheCLibrarysFirstValues) {
    const std::vector<std::int32_t> expected{1804289383, 846930886, 1681692777, 1714636915,
                                             1957747793, 424238335, 719885386,  1649760492};
    for (unsigned seed : {1u, 0u}) {
        Rand31 generator(seed);
        for (std::int32_t value : expected) {
            EXPECT_EQ(generator.next(), value) << "seed " << seed;
        }
    }
}

#ifdef __GLIBC__
// On the GNU C library, every seed gives rand()'s very sequence: small ones,
// times of day, and seeds past 2^31, whose first word is taken as it stands.
TEST(Rand31, EverySeedFollowsTheCLibrarysRand) {
    for (unsigned seed : {2u, 7u, 12345u, 1767225600u, 2147483646u, 2147483647u, 2147483648u,
                          3000000000u, 4294967295u}) {
        std::srand(seed);
        Rand31 generator(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(generator.next(), std::rand()) << "seed " << seed << ", value " << i;
        }
    }
}
#endif

TEST(Rand31, SeedingAgainStartsTheSequenceAgain) {
    Rand31 generator(99);
    const std::int32_t first = generator.next();
    generator.next();
    generator.seed(99);
    EXPECT_EQ(generator.next(), first);
}

}  // namespace
