#pragma once

#include <cstdint>

// The additive feedback generator the GNU C library's rand() uses (its
// default state of 31 words, taps 31 and 3), kept here so that a seed deals
// the same game on every system, whatever the C library's rand() is.
// Seeding fills the state with a Lehmer sequence (x * 16807 mod 2^31 - 1),
// then drops the first 310 outputs; each output is the sum of the words 31
// and 3 back, modulo 2^32, with its lowest bit dropped: 0 to 2^31 - 1.
class Rand31 {
  public:
    explicit Rand31(unsigned seed = 1) { seed_(seed); }

    void seed(unsigned seed) { seed_(seed); }
    std::int32_t next();

  private:
    static constexpr int kWords = 31;
    static constexpr int kSeparation = 3;

    void seed_(unsigned seed);

    std::uint32_t words_[kWords] = {};
    int front_ = kSeparation;  // the word 3 back, advanced with rear_
    int rear_ = 0;
};
