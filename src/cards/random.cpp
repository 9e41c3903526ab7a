#include "cards/random.h"

#include "cards/rand31.h"

namespace {

// The game's one generator, as the C library keeps rand()'s.
Rand31 generator;  // NOLINT: the state of the game's one stream of draws

}  // namespace

void seedRandom(unsigned seed) {
    generator.seed(seed);
}

int drawFromRand() {
    return generator.next() >> 16;
}

// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int (*drawRaw)() = drawFromRand;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

float randomFraction() {
    return static_cast<float>(drawRaw() / 32767.0);
}

int randomInt(int n) {
    return drawRaw() % n + 1;
}
