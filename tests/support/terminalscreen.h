#pragma once

#include <string>

#include "support/replayterminal.h"

// What a terminal shows after the bytes a modelled screen writes, read back
// as code page 437 bytes: the replay terminal of an xterm-like terminal, fed
// the way a real one is (bytes in any pieces, the session's clear and its
// private modes among them). Written apart from the painter, so that tests
// compare what reaches the screen with what the game wrote. A sequence the
// replay terminal does not have fails the test.
class TerminalScreen {
  public:
    TerminalScreen(int width, int height);

    void feed(const std::string& bytes);

    // Row y as code page 437 bytes, and the rows joined with line ends with
    // the blanks at their ends left out.
    std::string row(int y) const;
    std::string text() const;
    // The glyph and colours shown at a cell, row and column from 0.
    const ReplayTerminal::Cell& cell(int y, int x) const { return terminal_.at(y, x); }
    int cursorRow() const { return terminal_.row(); }
    int cursorColumn() const { return terminal_.column(); }

  private:
    void replay(const std::string& bytes);

    int width_;
    int height_;
    ReplayTerminal terminal_;
    std::string partial_;  // an escape sequence or UTF-8 character cut between feeds
};
