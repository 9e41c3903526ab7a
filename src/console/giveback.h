#pragma once

#include "platform/terminal.h"

// Gives a terminal taken by the game back: the restore sequence (see
// session.h), then the keyboard's modes as they were saved. Safe in a signal
// handler. With `mayBlock` false the sequence gets one try that does not wait
// for room, so that a terminal nobody reads (Ctrl-S, a stalled link) cannot
// keep a signal from ending the program.
void restoreTerminal(bool mayBlock);

// Takes the terminal for the game again, as restoreTerminal gave it back:
// the keyboard in `mode`, then the enter sequence (see session.h). Safe in a
// signal handler.
void retakeTerminal(platform::KeyboardMode mode);
