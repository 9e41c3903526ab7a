#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/screenmodel.h"

// The keyboard's line discipline, done by the game rather than the terminal:
// it takes typed bytes (code page 437, already decoded) one at a time, echoes
// them into the screen model and hands on whole lines when RETURN is
// pressed.
//  - printable bytes echo as their glyphs, other control codes as ^X, a tab
//    as blanks to the next tab stop;
//  - Backspace or DEL erases a character, Ctrl-W a word, Ctrl-U the line;
//  - RETURN moves the echo to the next line and hands the line on with its
//    line end;
//  - Ctrl-D on an empty line is the end of input; on a line with text it
//    hands that text on as it is, and what follows continues the same line;
//  - a line takes at most kMaxLineLength bytes (linelength.h), its line end
//    included, counting what Ctrl-D handed on: bytes typed past that are
//    dropped, unechoed, until RETURN;
//  - escape sequences (arrow and function keys, paste markers) are dropped
//    whole, unechoed, except the keys that move the view (PgUp, PgDn,
//    Shift-Up, Shift-Down, Home, End), which are reported as View.
class LineEditor {
  public:
    enum class Fed { Nothing, Line, End, View };

    // Takes one byte; a completed line is appended to `lines`. `echo` may be
    // null when nothing is shown.
    Fed feed(unsigned char byte, ScreenModel* echo, std::string& lines);

    // The key reported by the last View.
    ViewMove viewMove() const { return viewMove_; }
    // Within an escape sequence: the bytes so far make no key yet.
    bool inEscape() const { return escape_ != Escape::None; }

  private:
    void add(unsigned char byte, ScreenModel* echo);
    void eraseLast(ScreenModel* echo);

    enum class Escape { None, Start, Csi, Ss3 };
    Escape escape_ = Escape::None;
    std::string csi_;  // a control sequence's parameters and intermediates
    ViewMove viewMove_ = ViewMove::Bottom;
    std::string line_;
    std::vector<unsigned char> widths_;  // cells each character's echo took
    size_t handedOn_ = 0;                // of this line, handed on by Ctrl-D
};

// Echoes a line into `model` as a fresh line editor echoes it typed, its
// RETURN not included: for an answer given, not typed here.
void echoLine(const std::string& line, ScreenModel& model);
