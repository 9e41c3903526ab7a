/*
 * Gives the calling process's id, widened to long long.
 */
#include "platform/process.h"

#include <unistd.h>

namespace platform {

long long processId() {
    return static_cast<long long>(::getpid());
}

}  // namespace platform
