#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/screenmodel.h"
#include "console/terminalcaps.h"

// What the terminal was last sent, cell by cell, and the writer of the
// difference: given the laid-out model, it appends to `out` only what turns
// the terminal's screen into the model's, in the terminal's own sequences.
// Rows that moved are moved on the terminal (a scrolling region, or lines
// deleted and inserted) when that is shorter than writing them again; blanks
// are erased or repeated where that is shorter. It never scrolls the whole
// screen nor clears it, so nothing reaches the terminal's scrollback.
class Painter {
  public:
    // An xterm-like terminal (see xtermLikeCaps), glyphs sent in `charset`.
    explicit Painter(Charset charset = Charset::Utf8);
    explicit Painter(const TerminalCaps& caps, Charset charset = Charset::Utf8);
    // The terminal's capabilities; nothing is known of its screen after.
    void setCapabilities(const TerminalCaps& caps);
    const TerminalCaps& capabilities() const { return caps_; }

    // A terminal of this size whose cells are all unknown.
    void resize(int width, int height);
    // Nothing is known of the screen any more: the next paint writes every
    // cell.
    void forget();
    // The terminal was just cleared with these colours in force, with the
    // cursor at the top left. Without background-colour erase the clear
    // showed the terminal's default colours, so every cell stays unknown.
    void assumeCleared(int attribute);

    // Appends what turns the screen into `grid` (width x height), and leaves
    // the cursor at (cursorRow, cursorColumn) with `attribute` in force.
    void paint(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute,
               std::string& out);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void moveRows(const std::vector<Cell>& grid, std::string& out);
    void shiftRows(int top, int bottom, int by, std::string& out);
    size_t shiftCost(int top, int bottom, int by) const;
    void appendShift(int top, int bottom, int by, std::string& out) const;
    void eraseBelow(const std::vector<Cell>& grid, std::string& out);
    void paintRow(const Cell* want, int row, std::string& out);

    void moveTo(int row, int column, std::string& out);
    void appendMove(int row, int column, std::string& out) const;
    void colours(int attribute, std::string& out);
    void emit(const Cell& cell, std::string& out);
    void forgetCursor() { row_ = column_ = -1; }
    // Erased cells show the colours the game meant: the terminal erases in
    // the background in force, or shows no colours at all.
    bool erasesRight() const { return caps_.backgroundColourErase || caps_.colours == 0; }
    uint32_t* sentRow(int row) {
        return &sent_[static_cast<size_t>(row) * static_cast<size_t>(width_)];
    }

    static constexpr uint32_t kUnknown = 0xFFFFFFFF;
    Charset charset_;
    TerminalCaps caps_;
    std::vector<uint32_t> sent_;
    std::vector<uint64_t> rowHash_;  // scratch for moveRows
    int width_ = 0;
    int height_ = 0;
    int row_ = -1;  // the terminal's cursor; -1 when unknown
    int column_ = -1;
    int attribute_ = -1;  // the colours in force; -1 when unknown
};
