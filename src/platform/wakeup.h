#pragma once

#include "platform/handle.h"

// What wants the terminal seen to while the game waits for a key: its
// window resized, the game continued after a stop, a stop refused. Each is
// noted as it comes (in a signal handler, here) and wakes the wait; the wait
// takes the notes and sees to them.

namespace platform {

enum class TerminalEvent { Resized, Continued, SuspendRefused };

// Starts noting resizes and continues; returns what a wait waits on to be
// woken by any event (kNoHandle when it could not be made). Once per run; a
// second call hands back the same.
Handle watchTerminalEvents();
// Resizes and continues are no longer noted.
void unwatchTerminalEvents();

// Notes an event and wakes the wait. Safe in a signal handler.
void noteTerminalEvent(TerminalEvent event);

// Whether `event` came since it was last taken; it is forgotten.
bool takeTerminalEvent(TerminalEvent event);

// Readies the wake-up handed out by watchTerminalEvents for the next
// wait, once a wait was woken.
void clearWakeup(Handle wakeup);

}  // namespace platform
