#include "platform/input.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/wakeup.h"
#include "platform/windows/consoleinput.h"
#include "platform/windows/keys.h"
#include "platform/windows/text.h"

namespace platform {

namespace {

constexpr DWORD kRecordsAtOnce = 64;

// The console's keyboard is one for the process: what its events have given
// and no read has taken yet, and a character half read.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
KeyTranslator translator;
std::string pending;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

KeyEvent keyEventOf(const KEY_EVENT_RECORD& key) {
    KeyEvent event;
    event.down = key.bKeyDown != FALSE;
    event.repeat = key.wRepeatCount;
    event.virtualKey = key.wVirtualKeyCode;
    event.character = key.uChar.UnicodeChar;
    event.controlKeys = key.dwControlKeyState;
    return event;
}

// Adds what `record` gives to `bytes`; a resize is noted, not read.
void takeRecord(const INPUT_RECORD& record, std::string& bytes) {
    if (record.EventType == KEY_EVENT) {
        translator.translate(keyEventOf(record.Event.KeyEvent), bytes);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        noteTerminalEvent(TerminalEvent::Resized);
    }
}

// Whether `record` would give bytes, without changing what the translation
// keeps.
bool givesBytes(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT) {
        return false;
    }
    KeyTranslator copy = translator;
    std::string bytes;
    copy.translate(keyEventOf(record.Event.KeyEvent), bytes);
    return !bytes.empty() || copy.midCharacter() != translator.midCharacter();
}

std::ptrdiff_t handOut(void* buffer, std::size_t size) {
    const std::size_t given = pending.size() < size ? pending.size() : size;
    std::memcpy(buffer, pending.data(), given);
    pending.erase(0, given);
    return static_cast<std::ptrdiff_t>(given);
}

// Key by key: the events read and translated. At least one event is read,
// waiting for it if the queue is empty; when none of those read gives bytes,
// nothing came (EAGAIN).
std::ptrdiff_t readKeys(Handle stream, void* buffer, std::size_t size) {
    if (pending.empty()) {
        INPUT_RECORD records[kRecordsAtOnce];
        DWORD waiting = 0;
        ::GetNumberOfConsoleInputEvents(stream, &waiting);
        DWORD wanted = waiting == 0 ? 1 : (waiting < kRecordsAtOnce ? waiting : kRecordsAtOnce);
        DWORD got = 0;
        if (!::ReadConsoleInputW(stream, records, wanted, &got)) {
            errno = EIO;
            return -1;
        }
        for (DWORD i = 0; i < got; ++i) {
            takeRecord(records[i], pending);
        }
    }
    if (pending.empty()) {
        errno = EAGAIN;
        return -1;
    }
    return handOut(buffer, size);
}

// A line at a time, edited and echoed by the console. Its CR LF is the LF a
// terminal gives, and a line that starts with Ctrl-Z ends the input, as it
// does for Windows programs.
std::ptrdiff_t readLine(Handle stream, void* buffer, std::size_t size) {
    if (pending.empty()) {
        wchar_t units[1024];
        DWORD got = 0;
        if (!::ReadConsoleW(stream, units, sizeof units / sizeof units[0], &got, nullptr)) {
            errno = EIO;
            return -1;
        }
        if (got > 0 && units[0] == 0x1a) {
            return 0;
        }
        std::string line = utf8FromWide(std::wstring(units, got));
        for (std::size_t at = line.find("\r\n"); at != std::string::npos;
             at = line.find("\r\n", at)) {
            line.erase(at, 1);
        }
        pending += line;
    }
    if (pending.empty()) {
        errno = EAGAIN;
        return -1;
    }
    return handOut(buffer, size);
}

}  // namespace

namespace windows {

bool isConsoleInput(Handle stream) {
    DWORD mode = 0;
    DWORD waiting = 0;
    return ::GetConsoleMode(stream, &mode) && ::GetNumberOfConsoleInputEvents(stream, &waiting);
}

bool consoleKeysWaiting(Handle stream) {
    if (!pending.empty()) {
        return true;
    }
    for (;;) {
        INPUT_RECORD records[kRecordsAtOnce];
        DWORD got = 0;
        if (!::PeekConsoleInputW(stream, records, kRecordsAtOnce, &got) || got == 0) {
            return false;
        }
        DWORD idle = 0;
        while (idle < got && !givesBytes(records[idle])) {
            ++idle;
        }
        if (idle > 0) {
            // The same events as peeked: the queue only grows at its end.
            DWORD taken = 0;
            ::ReadConsoleInputW(stream, records, idle, &taken);
            std::string none;
            for (DWORD i = 0; i < taken; ++i) {
                takeRecord(records[i], none);
            }
        }
        if (idle < got) {
            return true;
        }
    }
}

}  // namespace windows

std::ptrdiff_t readInput(Handle stream, void* buffer, std::size_t size) {
    if (windows::isConsoleInput(stream)) {
        DWORD mode = 0;
        ::GetConsoleMode(stream, &mode);
        return (mode & ENABLE_LINE_INPUT) != 0 ? readLine(stream, buffer, size)
                                               : readKeys(stream, buffer, size);
    }
    const DWORD step = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
    DWORD got = 0;
    if (!::ReadFile(stream, buffer, step, &got, nullptr)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;  // the writer has gone: the end
        }
        errno = EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

}  // namespace platform
