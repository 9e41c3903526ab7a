/*
 * Both the fraction and the integer draw call through drawRaw, so replacing that pointer redirects
 * both.
 */
#include "cards/random.h"

#include <cstdlib>

static_assert(RAND_MAX == 2147483647, "the raw draw assumes a 31-bit rand()");

int drawFromRand() {
    // 2147483647 >> 16 is 32767.
    return std::rand() >> 16;
}

int (*drawRaw)() = drawFromRand;

float randomFraction() {
    return static_cast<float>(drawRaw() / 32767.0);
}

int randomInt(int n) {
    return drawRaw() % n + 1;
}
