#pragma once

#include <termios.h>

// The terminal's modes for a keyboard read key by key: no canonical line
// editing and no echo (the reader echoes what it wants shown), one byte at a
// time; the signal keys keep their signals.
termios keyByKey(const termios& saved);

// Gives a terminal taken by the game back: the restore sequence (see
// session.h), then the modes in `saved` when there are any. Safe in a signal
// handler. With `mayBlock` false the sequence gets one try on a descriptor
// made non-blocking for it, so that a terminal nobody reads (Ctrl-S, a
// stalled link) cannot keep a signal from ending the program.
void giveTerminalBack(const termios* saved, bool mayBlock);
