#pragma once

#include <string>
#include <vector>

#include "console/charset.h"
#include "console/screenmodel.h"

// A small terminal that replays the sequences a screen painter writes, and
// only those the terminal it stands for has: anything else is recorded as a
// fault. Erases, inserted lines and scrolls fill with the background in
// force when it has background-colour erase, and with the default colours
// (-1) when not.
class ReplayTerminal {
  public:
    struct Features {
        bool backgroundColourErase = true;
        int colours = 16;  // 16, 8 (no bright codes) or 0 (no colour codes)
        bool repeat = true;
        bool eraseCharacters = true;
        bool scrollBy = true;  // CSI n S and CSI n T
        bool insertDelete = true;
        bool region = true;
    };
    struct Cell {
        std::string glyph = " ";
        int foreground = -1;  // ANSI colour number 0-15; -1 the default
        int background = -1;
        bool bold = false;
    };

    ReplayTerminal(int width, int height, Features features);

    // The screen as cleared with these colours in force (what the session
    // does before the first frame), the cursor at the top left.
    void clear(int foreground, int background);
    void feed(const std::string& bytes);

    const Cell& at(int row, int column) const {
        return cells_[static_cast<size_t>(row * width_ + column)];
    }
    int row() const { return row_; }
    int column() const { return column_ >= width_ ? width_ - 1 : column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    bool bold() const { return bold_; }
    // The sequences it does not have, as they came; empty when all was
    // understood.
    const std::string& faults() const { return faults_; }

  private:
    Cell blank() const;
    void put(const std::string& glyph);
    void lineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void csi(const std::string& parameters, char final, const std::string& whole);
    void fault(const std::string& what);

    int width_;
    int height_;
    Features features_;
    std::vector<Cell> cells_;
    int row_ = 0;
    int column_ = 0;  // width_ when a glyph waits to wrap
    int top_ = 0;
    int bottom_ = 0;
    int foreground_ = -1;
    int background_ = -1;
    bool bold_ = false;
    std::string last_ = " ";
    std::string faults_;
};

// Whether `shown` is how a terminal with that many colours (16, 8 or 0) is to
// show `cell`, its glyph sent in `charset`: worked out from the colour bits
// (bit 0 blue, 1 green, 2 red, 3 intensity) and the ANSI numbering (red 1,
// green 2, blue 4). With eight colours a bright foreground is bold and a
// bright background the plain one; a blank's foreground does not count.
bool showsAs(const ReplayTerminal::Cell& shown, const Cell& cell, int colours,
             Charset charset = Charset::Utf8);
