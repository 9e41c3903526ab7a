#include "console/suspendnotice.h"

const char* const kSuspendNoticeText =
    "Murk cannot be suspended here: no shell in this terminal would take it back.";

std::string suspendNotice(TerminalSize size) {
    return bottomLine(size, kSuspendNoticeText);
}

std::string bottomLine(TerminalSize size, const std::string& line, int attribute) {
    if (size.width < 2 || size.height < 1) {
        return std::string();
    }
    // No glyph goes in the last column, where the next one could wrap.
    std::string text;
    for (char c : line) {
        if (c >= ' ' && c <= '~' && text.size() + 1 < static_cast<size_t>(size.width)) {
            text += c;
        }
    }
    static const char* const ansi = "04261537";
    const std::string colours =
        std::string("\x1b[0;3") + ansi[attribute & 7] + ";4" + ansi[(attribute >> 4) & 7] + "m";
    return "\x1b"
           "7\x1b[" +
           std::to_string(size.height) + ";1H" + colours + text +
           "\x1b[0;37;40m\x1b[K\x1b"
           "8";
}
