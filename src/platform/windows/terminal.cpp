#include "platform/terminal.h"

#include <windows.h>

#include <cstdlib>

namespace platform {

namespace {

// The console as the game found it: its keyboard's and its screen's modes
// and code pages. Written before the control handler can run, read by it.
struct SavedConsole {
    bool input = false;
    bool output = false;
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
};
SavedConsole saved;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Key by key, the keys are read as events and translated (input.cpp), so
// the console's own translation to escape sequences is left off.
constexpr DWORD kKeyByKeyOff =
    ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_MOUSE_INPUT;

// A console that cannot take escape sequences (before Windows 10) cannot
// show the game: one line, the console as it was, and out.
[[noreturn]] void refuseConsole() {
    static const char kLine[] =
        "murk: this console does not take escape sequences; Murk needs Windows 10 or later\r\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &written, nullptr);
    restoreTerminalModes();
    std::exit(1);
}

}  // namespace

bool isTerminal(Handle stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(stream, &mode) != FALSE;
}

bool terminalCells(Handle stream, int& width, int& height) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(stream, &info)) {
        return false;
    }
    const int cellsAcross = info.srWindow.Right - info.srWindow.Left + 1;
    const int cellsDown = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (cellsAcross <= 0 || cellsDown <= 0) {
        return false;
    }
    width = cellsAcross;
    height = cellsDown;
    return true;
}

// The console's screen has modes of its own, which the painter needs
// whatever the keyboard is: escape sequences and UTF-8 are turned on here,
// as soon as they are saved, before anything is written.
bool saveTerminalModes() {
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    saved = SavedConsole{};
    saved.inputCodePage = ::GetConsoleCP();
    saved.outputCodePage = ::GetConsoleOutputCP();
    saved.output = ::GetConsoleMode(out, &saved.outputMode) != FALSE;
    saved.input = ::GetConsoleMode(in, &saved.inputMode) != FALSE;
    if (saved.output) {
        if (!::SetConsoleMode(out, saved.outputMode | ENABLE_PROCESSED_OUTPUT |
                                       ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            refuseConsole();
        }
        ::SetConsoleOutputCP(CP_UTF8);
    }
    if (saved.input) {
        ::SetConsoleCP(CP_UTF8);
    }
    return saved.input;
}

void setKeyboardMode(KeyboardMode mode) {
    if (!saved.input) {
        return;
    }
    DWORD modes = saved.inputMode;
    if (mode == KeyboardMode::KeyByKey) {
        modes &= ~kKeyByKeyOff;
        modes |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    } else {
        modes &= ~ENABLE_VIRTUAL_TERMINAL_INPUT;
        modes |= ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    }
    ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), modes);
}

void restoreTerminalModes() {
    if (saved.output) {
        ::SetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), saved.outputMode);
        ::SetConsoleOutputCP(saved.outputCodePage);
    }
    if (saved.input) {
        ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), saved.inputMode);
        ::SetConsoleCP(saved.inputCodePage);
    }
}

}  // namespace platform
