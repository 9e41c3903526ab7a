#pragma once

#include <string>

#include "console/terminalsize.h"

// The screen shown before the title on a terminal too small for the game's
// screens: its size, the size needed, and how to go on.
std::string sizeNotice(TerminalSize size);

// The same as the bytes for a terminal with no screen model behind it (a
// seat's, while it is too small): the normal colours, the screen and its
// scrollback cleared, the notice from the top left with its lines ended by
// carriage return and line feed.
std::string sizeNoticeScreen(TerminalSize size);
