/*
 * Returns the running process's Windows id, a DWORD, widened to long long.
 */
#include "platform/process.h"

#include <windows.h>

namespace platform {

long long processId() {
    return static_cast<long long>(::GetCurrentProcessId());
}

}  // namespace platform
