#pragma once

#include <functional>
#include <string>

#include "console/charset.h"

// Home the cursor, erase the screen, erase the scrollback.
extern const char* const kClearSequence;

// The output to a pipe, a file or a terminal kept without a model: every game
// byte as its code page 437 glyph in the character set (the line end
// excepted), colours and clears as escape sequences. It keeps the colours
// the terminal shows, so that a change writes only what differs.
class StreamWriter {
  public:
    explicit StreamWriter(Charset charset) : charset_(charset) {}

    void text(const char* begin, const char* end, std::string& out);
    // Only the colour bits (0-7) of the attribute reach the terminal.
    void colours(int attribute, std::string& out);
    // Each screen starts with the colours in force, so that it stands on its
    // own whatever came before it. `between` is called after the colours and
    // before the clear (a large output is handed on there, as it always was).
    void clear(int attribute, std::string& out, const std::function<void()>& between);
    // The terminal shows these colours already.
    void assumeShown(int attribute) { shown_ = attribute & 0xFF; }
    // Nothing was sent for a while: the colours the game set meanwhile never
    // reached the terminal, so the next change or clear states them in full.
    void silenceEnded() { forgotten_ = true; }

  private:
    Charset charset_;
    int shown_ = -1;  // -1 when unknown
    bool forgotten_ = false;
};
