#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/screenmodel.h"

// What the terminal was last sent, cell by cell, and the writer of the
// difference: given the laid-out model, it appends to `out` only the cursor
// moves, colour changes and glyphs that turn the terminal's screen into the
// model's. It never writes a line end or a clear, so the terminal neither
// scrolls nor loses anything to its scrollback.
class Painter {
  public:
    // Glyphs are sent in the terminal's character set.
    explicit Painter(Charset charset = Charset::Utf8) : charset_(charset) {}

    // A terminal of this size whose cells are all unknown.
    void resize(int width, int height);
    // Nothing is known of the screen any more: the next paint writes every
    // cell.
    void forget();
    // The terminal was just cleared in these colours, with the cursor at the
    // top left.
    void assumeCleared(int attribute);

    // Appends what turns the screen into `grid` (width x height), and leaves
    // the cursor at (cursorRow, cursorColumn) with `attribute` in force.
    void paint(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute,
               std::string& out);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void moveTo(int row, int column, std::string& out);
    void colours(int attribute, std::string& out);
    void emit(const Cell& cell, std::string& out);

    static constexpr uint32_t kUnknown = 0xFFFFFFFF;
    Charset charset_;
    std::vector<uint32_t> sent_;
    int width_ = 0;
    int height_ = 0;
    int row_ = -1;  // the terminal's cursor; -1 when unknown
    int column_ = -1;
    int attribute_ = -1;  // the colours in force; -1 when unknown
};
