/*
 * Turns the start time, or as many system random bytes as an unsigned holds, into the number a
 * game is seeded with.
 */
#include "flow/gameseed.h"

#include <cstring>

#include "platform/random.h"

std::optional<unsigned> gameSeed(bool hosted, std::time_t now) {
    if (!hosted) {
        return static_cast<unsigned>(now);
    }
    unsigned char bytes[sizeof(unsigned)];
    if (!platform::randomBytes(bytes, sizeof bytes)) {
        return std::nullopt;
    }
    unsigned seed = 0;
    std::memcpy(&seed, bytes, sizeof seed);
    return seed;
}
