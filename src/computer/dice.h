#pragma once

#include <cstdint>

// A computer player's own random source: never the game's, so that the die
// and every draw of the game come out as the rules say whoever plays. The
// same seed gives the same numbers on every platform.
class Dice {
  public:
    explicit Dice(std::uint64_t seed = 0) : state_(seed) {}

    // A seed made of several numbers, none of which may be lost.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0);

    // 0 to n - 1; 0 when n < 1.
    int below(int n);

  private:
    std::uint64_t next();
    std::uint64_t state_;
};
