#pragma once

#include "platform/handle.h"

// For the Windows build's own files: the console's keyboard, whose queue
// holds events of every kind (keys pressed and released, the window resized,
// focus), of which only some give the game bytes.

namespace platform::windows {

// Whether `stream` is a console's keyboard.
bool isConsoleInput(Handle stream);

// Whether a read of the console's keyboard has bytes now. The events ahead
// of the first key that gives bytes are taken from the queue on the way
// (a resize noted as a TerminalEvent), so that the keyboard's handle is
// waited on again only once something new comes.
bool consoleKeysWaiting(Handle stream);

}  // namespace platform::windows
