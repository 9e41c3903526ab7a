/*
 * Passes the terminal back and forth in mirrored order: giving back writes the sequence before the
 * modes are restored, while retaking sets the keyboard's mode before the enter sequence goes out.
 */
#include "console/giveback.h"

#include <cstring>

#include "console/session.h"
#include "platform/output.h"
#include "platform/terminal.h"

void restoreTerminal(bool mayBlock) {
    const platform::Handle out = platform::standardOutput();
    if (mayBlock) {
        platform::writeAll(out, kRestoreSequence, std::strlen(kRestoreSequence));
    } else {
        platform::writeOnceWithoutWaiting(out, kRestoreSequence, std::strlen(kRestoreSequence));
    }
    platform::restoreTerminalModes();
}

void retakeTerminal(platform::KeyboardMode mode) {
    platform::setKeyboardMode(mode);
    platform::writeAll(platform::standardOutput(), kEnterSequence, std::strlen(kEnterSequence));
}
