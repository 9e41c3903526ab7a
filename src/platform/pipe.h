#pragma once

#include "platform/handle.h"

// A pipe within the game: what one part writes (writeSome, output.h), another
// reads as it reads a keyboard (readInput, input.h). A seat on another
// terminal hands its keys to its keyboard buffer through one.

namespace platform {

// Both ends never wait: a read of an empty pipe and a write to a full one
// fail with errno EAGAIN. False when no pipe could be made.
bool makePipe(Handle& readEnd, Handle& writeEnd);

void closePipeEnd(Handle end);

}  // namespace platform
