/*
 * Measures a terminal through the platform layer and checks sizes against the game's minimum.
 */
#include "console/terminalsize.h"

#include "platform/terminal.h"

TerminalSize terminalSize(platform::Handle stream) {
    TerminalSize size;
    int width = 0;
    int height = 0;
    if (platform::terminalCells(stream, width, height)) {
        size.width = width;
        size.height = height;
    }
    return size;
}

// The 80 x 24 fallback fails this test, as 24 rows are fewer than 40.
bool bigEnough(TerminalSize size) {
    return size.width >= kNeededWidth && size.height >= kNeededHeight;
}
