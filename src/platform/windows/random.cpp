#include "platform/random.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

namespace platform {

// The system's preferred generator, asked in steps a ULONG counts.
bool randomBytes(unsigned char* out, std::size_t count) {
    constexpr std::size_t kLargestStep = 0x10000000;
    while (count > 0) {
        const std::size_t step = count < kLargestStep ? count : kLargestStep;
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, out, static_cast<ULONG>(step),
                                              BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        out += step;
        count -= step;
    }
    return true;
}

}  // namespace platform
