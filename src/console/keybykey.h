#pragma once

#include <termios.h>

// The terminal's modes for a keyboard read key by key: no canonical line
// editing and no echo (the reader echoes what it wants shown), one byte at a
// time; the signal keys keep their signals.
termios keyByKey(const termios& saved);
