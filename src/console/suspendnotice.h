#pragma once

#include <string>

#include "console/terminalsize.h"

// What a terminal of `size` is sent when Ctrl-Z cannot suspend the game: one
// line on the bottom row, cut to fit so that it never wraps or scrolls, with
// the cursor and the colours in force saved before and restored after, so
// that the screen model's picture of the terminal stays true everywhere but
// on that row.
std::string suspendNotice(TerminalSize size);

// The line itself.
extern const char* const kSuspendNoticeText;
