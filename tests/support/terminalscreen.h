#pragma once

#include <string>
#include <vector>

// What a terminal shows after the bytes a modelled screen writes: the cursor
// moves (CUP, CUF, carriage return), SGR (ignored), erase to the end of the
// row, the clear and UTF-8 glyphs, read back as code page 437 bytes. Written
// apart from the painter, so that tests compare what reaches the screen with
// what the game wrote. Sequences it does not know fail the test.
class TerminalScreen {
  public:
    TerminalScreen(int width, int height);

    void feed(const std::string& bytes);

    // Row y as code page 437 bytes, and the rows joined with line ends with
    // the blanks at their ends left out.
    std::string row(int y) const;
    std::string text() const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

  private:
    void put(unsigned char glyph);
    void sequence(const std::string& parameters, char final);

    int width_;
    int height_;
    std::vector<std::string> rows_;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    std::string partial_;  // an escape sequence or UTF-8 character cut between feeds
};
