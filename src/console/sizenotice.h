#pragma once

#include <string>

#include "console/terminalsize.h"

// The screen shown before the title on a terminal too small for the game's
// screens: its size, the size needed, and how to go on.
std::string sizeNotice(TerminalSize size);

// The notice as a whole screen for a terminal the game keeps no model of (a
// seat's, while it is too small): cleared in the normal colours, its lines
// ended as a terminal in raw mode needs them.
std::string sizeNoticeScreen(TerminalSize size);
