#pragma once

// The size of a terminal in character cells.
struct TerminalSize {
    int width = 80;
    int height = 24;
};

// The size of the terminal on `fd` (TIOCGWINSZ); 80 x 24 when it cannot be
// told.
TerminalSize terminalSize(int fd);

// Whether every screen of the game fits whole.
bool bigEnough(TerminalSize size);
constexpr int kNeededWidth = 80;
constexpr int kNeededHeight = 40;
