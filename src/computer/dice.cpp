#include "computer/dice.h"

namespace {

std::uint64_t scramble(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t Dice::mix(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return scramble(scramble(scramble(a) ^ (b + 0x9e3779b97f4a7c15ULL)) ^
                    (c + 0x632be59bd9b4e019ULL));
}

std::uint64_t Dice::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return scramble(state_);
}

int Dice::below(int n) {
    if (n < 1) {
        return 0;
    }
    // The bias of a plain modulo over 64 bits is far below anything a game
    // could show.
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}
