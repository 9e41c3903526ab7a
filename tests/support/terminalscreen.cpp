/*
 * Turns a terminal byte stream, cut anywhere, into a screen that can be read back as text. Each
 * feed joins the held tail to the new bytes, holds back what is still incomplete at the end, and
 * splits the rest: clears are applied directly, private modes are dropped, and the runs between go
 * to the replay terminal. The rows are then read from its cells.
 */
#include "support/terminalscreen.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace {

// The session's clear of the whole screen, which no frame of the painter
// holds.
const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";

// Where the complete part of `bytes` ends: an escape sequence or a UTF-8
// character still being sent stays for the next piece.
size_t completeLength(const std::string& bytes) {
    const size_t escape = bytes.rfind('\x1b');
    if (escape != std::string::npos) {
        size_t end = escape + 1;
        if (end == bytes.size()) {
            return escape;
        }
        if (bytes[end] == '[') {
            ++end;
            // A byte from 0x40 to 0x7e ends the sequence: "\x1b[12" is held back whole, "\x1b[12H"
            // goes through.
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
                ++end;
            }
            if (end >= bytes.size()) {
                return escape;
            }
        }
    }
    size_t start = bytes.size();
    while (start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    // Empty input, or continuation bytes with no lead byte, has nothing to wait for.
    if (start == 0) {
        return bytes.size();
    }
    const unsigned char lead = static_cast<unsigned char>(bytes[start - 1]);
    // With E2 94 at the end, two of three bytes are there, so the offset of E2 is returned and
    // both wait.
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return bytes.size() - (start - 1) < length ? start - 1 : bytes.size();
}

}  // namespace

TerminalScreen::TerminalScreen(int width, int height)
    : width_(width), height_(height), terminal_(width, height, ReplayTerminal::Features{}) {}

void TerminalScreen::feed(const std::string& bytes) {
    std::string all = partial_ + bytes;
    const size_t complete = completeLength(all);
    partial_ = all.substr(complete);
    all.resize(complete);
    // The clear and the private modes (the alternate screen, synchronized
    // output) are the session's; the rest is the painter's.
    size_t at = 0;
    while (at < all.size()) {
        if (all.compare(at, kClear.size(), kClear) == 0) {
            terminal_.clear(terminal_.foreground(), terminal_.background());
            at += kClear.size();
            continue;
        }
        if (all.compare(at, 3, "\x1b[?") == 0) {
            size_t end = at + 3;
            while (end < all.size() && (all[end] < 0x40 || all[end] > 0x7e)) {
                ++end;
            }
            at = end + 1;
            continue;
        }
        size_t next = all.find('\x1b', at + 1);
        // Other escape sequences stay inside the run; only a clear or a private mode ends it.
        while (next != std::string::npos && all.compare(next, kClear.size(), kClear) != 0 &&
               all.compare(next, 3, "\x1b[?") != 0) {
            next = all.find('\x1b', next + 1);
        }
        const size_t end = next == std::string::npos ? all.size() : next;
        terminal_.feed(all.substr(at, end - at));
        at = end;
    }
    EXPECT_EQ(terminal_.faults(), "") << "the terminal was sent what it does not have";
}

std::string TerminalScreen::row(int y) const {
    std::string out;
    for (int x = 0; x < width_; ++x) {
        Utf8ToCp437 decoder;
        std::string glyph;
        for (char c : terminal_.at(y, x).glyph) {
            decoder.feed(static_cast<unsigned char>(c), glyph);
        }
        // One byte per column, a space when nothing decodes, keeps the row width_ bytes long.
        out += glyph.empty() ? std::string(" ") : glyph.substr(0, 1);
    }
    return out;
}

std::string TerminalScreen::text() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        const std::string line = row(y);
        // For a blank row npos + 1 wraps to 0, which leaves an empty line.
        out += line.substr(0, line.find_last_not_of(' ') + 1);
        out += '\n';
    }
    return out;
}
