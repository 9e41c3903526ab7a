#pragma once

// Every random draw of the game comes from one generator (rand31.h), the one
// the GNU C library's rand() uses, seeded once at start: a seed plays the
// same game on every system. Its raw values are reduced to 0..32767.

// Seeds the game's generator, as srand() seeds rand().
void seedRandom(unsigned seed);

// The raw draw, 0 to 32767.
// Seam for tests: the game keeps drawFromRand; a test replaces it with a
// scripted sequence of values.
// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern int (*drawRaw)();
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The generator's next 31-bit value reduced to 15 bits by keeping its top bits.
int drawFromRand();

// The next raw value divided by 32767.0, in single precision: 0.0 to 1.0.
float randomFraction();

// The next raw value modulo n, plus 1: 1 to n.
int randomInt(int n);
