#pragma once

// The running game as the system knows it.

namespace platform {

// This process's number, which no other process running has: what makes the
// names of one game's files its own.
long long processId();

}  // namespace platform
