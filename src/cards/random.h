#pragma once

// Every random draw of the game comes from one generator: the C library's
// rand(), seeded once at start. Its raw values are reduced to 0..32767.

// The raw draw, 0 to 32767.
// Seam for tests: the game keeps drawFromRand; a test replaces it with a
// scripted sequence of values.
extern int (*drawRaw)();

// rand() reduced to 15 bits by keeping its top bits (glibc's rand() gives 31).
int drawFromRand();

// The next raw value divided by 32767.0, in single precision: 0.0 to 1.0.
float randomFraction();

// The next raw value modulo n, plus 1: 1 to n.
int randomInt(int n);
