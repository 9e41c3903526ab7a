#pragma once

#include <string>

#include "console/terminalsize.h"

// The screen shown before the title on a terminal too small for the game's
// screens: its size, the size needed, and how to go on.
std::string sizeNotice(TerminalSize size);
