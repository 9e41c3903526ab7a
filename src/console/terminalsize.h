#pragma once

#include "platform/handle.h"

// The size of a terminal in character cells.
struct TerminalSize {
    int width = 80;
    int height = 24;
};

// The size of the terminal `stream` writes to; 80 x 24 when it cannot be
// told.
TerminalSize terminalSize(platform::Handle stream);

// Whether every screen of the game fits whole.
bool bigEnough(TerminalSize size);
constexpr int kNeededWidth = 80;
constexpr int kNeededHeight = 40;
