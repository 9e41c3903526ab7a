#pragma once

#include <cstddef>

// The system's random source, for what no seed may foretell: a hosted game's
// join code, the names of its sockets and the seed of its deal.

namespace platform {

// Fills `out` with `count` bytes from the system's random source; false when
// the source fails.
bool randomBytes(unsigned char* out, std::size_t count);

}  // namespace platform
