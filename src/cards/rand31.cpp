#include "cards/rand31.h"

void Rand31::seed_(unsigned seed) {
    if (seed == 0) {
        seed = 1;
    }
    // The Lehmer step as Schrage's method gives it in 32 bits. The seed is
    // taken as a signed word, so a seed past 2^31 steps from a negative
    // value, as the C library's does.
    std::int64_t word = static_cast<std::int32_t>(seed);
    words_[0] = seed;
    for (int i = 1; i < kWords; ++i) {
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        words_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    for (int i = 0; i < 10 * kWords; ++i) {
        next();
    }
}

std::int32_t Rand31::next() {
    words_[front_] += words_[rear_];
    const std::uint32_t value = words_[front_];
    front_ = (front_ + 1) % kWords;
    rear_ = (rear_ + 1) % kWords;
    return static_cast<std::int32_t>(value >> 1);
}
