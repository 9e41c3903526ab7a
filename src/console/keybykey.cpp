/*
 * Derives key-by-key terminal modes from the saved ones, and hands the terminal back by writing
 * the restore sequence before setting the saved modes.
 */
#include "console/keybykey.h"

#include <unistd.h>

#include <cstring>

#include "console/session.h"
#include "console/writeall.h"

termios keyByKey(const termios& saved) {
    termios modes = saved;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG;
    // A read returns as soon as one byte is there, with no timeout.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

void giveTerminalBack(const termios* saved, bool mayBlock) {
    if (mayBlock) {
        writeAll(STDOUT_FILENO, kRestoreSequence, std::strlen(kRestoreSequence));
    } else {
        writeOnceWithoutWaiting(STDOUT_FILENO, kRestoreSequence, std::strlen(kRestoreSequence));
    }
    if (saved != nullptr) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, saved);
    }
}
