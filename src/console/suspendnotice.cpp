#include "console/suspendnotice.h"

const char* const kSuspendNoticeText =
    "Murk cannot be suspended here: no shell in this terminal would take it back.";

std::string suspendNotice(TerminalSize size) {
    if (size.width < 2 || size.height < 1) {
        return std::string();
    }
    // No glyph goes in the last column, where the next one could wrap.
    const std::string text =
        std::string(kSuspendNoticeText).substr(0, static_cast<size_t>(size.width - 1));
    return "\x1b"
           "7\x1b[" +
           std::to_string(size.height) + ";1H\x1b[0;30;47m" + text +
           "\x1b[0;37;40m\x1b[K\x1b"
           "8";
}
