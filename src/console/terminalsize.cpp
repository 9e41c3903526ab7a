/*
 * Reads the window size from the kernel and tests it against the game's minimum.
 */
#include "console/terminalsize.h"

#include <sys/ioctl.h>

TerminalSize terminalSize(int fd) {
    TerminalSize size;
    winsize ws{};
    // A terminal may report 0 by 0; the defaults then stay.
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.width = ws.ws_col;
        size.height = ws.ws_row;
    }
    return size;
}

bool bigEnough(TerminalSize size) {
    return size.width >= kNeededWidth && size.height >= kNeededHeight;
}
