#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// One character cell of the screen: the game byte shown and its colours (the
// low eight bits of a console attribute).
struct Cell {
    unsigned char glyph = ' ';
    unsigned char attribute = 7;
    bool operator==(const Cell& other) const {
        return glyph == other.glyph && attribute == other.attribute;
    }
};

// The keys that move a terminal's view over a screen taller than it: a page
// or a row up or down, the top, and the bottom; and Back, where any other key
// takes the view: where the screen keeps it (the bottom, or a line the game
// keeps in sight, see ScreenModel::keepInView).
enum class ViewMove { PageUp, PageDown, RowUp, RowDown, Top, Bottom, Back };

// The screen since the last clear, as the game wrote it: the lines it wrote
// (not yet broken at any width) and the cursor, which always stands at the end
// of the last line, since the game only ever writes on. Laid out on a
// terminal's width and height it is what a terminal shows after the same
// bytes: rows wrap at the right margin and, past the bottom, the top rows
// scroll out of view.
class ScreenModel {
  public:
    ScreenModel();

    // A glyph at the cursor, in the current colours.
    void put(unsigned char glyph);
    // The line end: the cursor goes to column 0 of the next row.
    void lineEnd();
    // Empties the screen; blank cells show in the given colours.
    void clear(int attribute);
    void setAttribute(int attribute) { attribute_ = static_cast<unsigned char>(attribute); }
    int attribute() const { return attribute_; }

    // A typed key's echo: a glyph at the cursor, in the current colours.
    void echo(unsigned char glyph);
    // Takes back up to `cells` cells of echo written since the game last
    // wrote; nothing the game wrote is ever erased.
    void erase(size_t cells);
    // The cursor's column in its line, counted before any wrapping.
    size_t column() const { return lines_.back().size(); }

    // The model on a width x height terminal: `grid` gets height rows of width
    // cells, and the cursor's row and column on it. With `rowsBack` the view
    // ends that many rows above the cursor's row (no further back than the
    // top), and the cursor's row may lie below the grid.
    void layout(int width, int height, std::vector<Cell>& grid, int& cursorRow, int& cursorColumn,
                size_t rowsBack = 0) const;
    // The rows the model takes on a terminal `width` wide.
    size_t rows(int width) const;

    // A line (0 is the first since the clear) that a view over a screen
    // taller than the terminal is to keep in sight; kNoLine for none. A clear
    // forgets it, and it goes with its line when the cap drops that.
    static constexpr size_t kNoLine = static_cast<size_t>(-1);
    void keepInView(size_t line) { kept_ = line; }
    // The row the kept line starts on at `width`, from the top; kNoLine when
    // no line is kept or the screen has not reached it.
    size_t keptRow(int width) const;

    const std::deque<std::vector<Cell>>& lines() const { return lines_; }

    // The model keeps at most this much, so that no input can grow it without
    // bound: the oldest lines go first, and a single line longer than the cap
    // loses its start in steps that keep its rows where they were at every
    // width up to 12 and at 80, 96, 100, 120, 132, 144, 160, 180, 200 and 240.
    static constexpr size_t kMaxCells = size_t{1} << 22;
    static constexpr size_t kMaxLineCells = size_t{1} << 20;
    static constexpr size_t kLineDrop = 554400;  // 2^5 3^2 5^2 7 11

    // The part of a width x height terminal the model is laid out on: no
    // wider than a line can grow and no more cells than the model keeps, so
    // that an absurd size costs neither memory nor time. Within the bound
    // the size is left as it is; at least one cell either way.
    static void clampView(int& width, int& height);

  private:
    void bound();

    std::deque<std::vector<Cell>> lines_;
    size_t cells_ = 0;
    size_t echoed_ = 0;  // echo cells at the end of the last line
    size_t kept_ = kNoLine;
    unsigned char attribute_ = 7;
    unsigned char blank_ = 7;
};
