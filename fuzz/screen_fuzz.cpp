// The screen model, the painter and the line editor on arbitrary bytes and
// terminal sizes, each from one cell to the most a seat may give. The input
// is a list of steps: game output, typed keys, clears, resizes, the notice to
// a terminal too small, and paints, on a terminal with or without
// background-colour erase.
// After every paint, what the painter wrote, replayed into a terminal that
// has only the capabilities the painter was given, must show exactly the
// model's laid-out grid, with the cursor and the colours where the model says;
// and painting the same grid again must write nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/lineeditor.h"
#include "console/painter.h"
#include "console/screenmodel.h"
#include "console/sizenotice.h"
#include "console/terminalcaps.h"
#include "seats/wire.h"
#include "support/replayterminal.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& context = std::string()) {
    std::fprintf(stderr, "screen fuzz: %s %s\n", what, context.c_str());
    std::abort();
}

// The ANSI colour number of a colour index (bit 0 blue, 1 green, 2 red, 3
// intensity), on a terminal of sixteen colours.
int ansi(int index) {
    return ((index & 4) ? 1 : 0) + ((index & 2) ? 2 : 0) + ((index & 1) ? 4 : 0) +
           ((index & 8) ? 8 : 0);
}

// A terminal that honours only the capabilities the painter was given (the
// replay terminal of the tests), with or without background-colour erase.
// A screen of a new size shows something the painter cannot know, so that
// every cell it leaves unwritten shows.
class Terminal {
  public:
    explicit Terminal(bool backgroundColourErase) {
        features_.backgroundColourErase = backgroundColourErase;
    }

    void resize(int width, int height) {
        width_ = width;
        height_ = height;
        replay_ = std::make_unique<ReplayTerminal>(width, height, features_);
        replay_->feed("\x1b[35;45m" +
                      std::string(static_cast<size_t>(width) * static_cast<size_t>(height), '?'));
    }

    // The clear the console writes before it tells the painter so.
    void cleared(int attribute) { replay_->clear(ansi(attribute & 15), ansi(attribute >> 4)); }

    void replay(const std::string& bytes) {
        replay_->feed(bytes);
        if (!replay_->faults().empty()) {
            fault("the painter wrote what the terminal does not have:", replay_->faults());
        }
    }

    // Whether the terminal shows `grid` with the cursor and colours given.
    void check(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute,
               Charset charset) {
        for (int r = 0; r < height_; ++r) {
            for (int c = 0; c < width_; ++c) {
                const Cell& cell = grid[static_cast<size_t>(r * width_ + c)];
                if (!showsAs(replay_->at(r, c), cell, 16, charset)) {
                    fault("cell differs", std::to_string(r) + "," + std::to_string(c));
                }
            }
        }
        if (replay_->row() != cursorRow || replay_->column() != cursorColumn) {
            fault("cursor not where the model has it");
        }
        if (replay_->foreground() != ansi(attribute & 15) ||
            replay_->background() != ansi((attribute >> 4) & 15)) {
            fault("colours in force differ");
        }
    }

  private:
    ReplayTerminal::Features features_;
    std::unique_ptr<ReplayTerminal> replay_;
    int width_ = 0;
    int height_ = 0;
};

// Reads the input a byte at a time; zeros once it is used up.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned char byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A terminal's size: each side anything a seat may give, one cell to
    // kMaxCells, a side of each power of two as likely as the next so that
    // most are quick to run and the largest still come; the height cut so
    // that there are no more cells in all than kMaxArea.
    void size(int& width, int& height) {
        width = side();
        height = side();
        const int tallest = std::max(1, kMaxArea / width);
        if (height > tallest) {
            height = 1 + (height - 1) % tallest;
        }
    }

  private:
    static constexpr int kMaxArea = 1 << 14;

    int side() {
        const int bits = byte() % 13;
        const int value = byte() | (byte() << 8);
        return std::min(kMaxCells, (1 << bits) + value % (1 << bits));
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const unsigned char kind = input.byte();
    const Charset charset = kind & 1 ? Charset::Ascii : Charset::Utf8;
    const bool backgroundColourErase = (kind & 2) == 0;
    TerminalCaps caps = xtermLikeCaps();
    caps.backgroundColourErase = backgroundColourErase;
    ScreenModel model;
    Painter painter(caps, charset);
    LineEditor editor;
    Terminal terminal(backgroundColourErase);
    int width = 0;
    int height = 0;
    input.size(width, height);
    painter.resize(width, height);
    terminal.resize(width, height);
    std::vector<Cell> grid;
    std::string lines;

    const auto paint = [&] {
        int row = -1;
        int column = -1;
        model.layout(width, height, grid, row, column);
        if (grid.size() != static_cast<size_t>(width) * static_cast<size_t>(height) || row < 0 ||
            row >= height || column < 0 || column >= width) {
            fault("layout out of bounds");
        }
        std::string out;
        painter.paint(grid, row, column, model.attribute(), out);
        terminal.replay(out);
        terminal.check(grid, row, column, model.attribute(), charset);
        std::string again;
        painter.paint(grid, row, column, model.attribute(), again);
        if (!again.empty()) {
            fault("the same frame painted twice writes again");
        }
    };

    while (input.more()) {
        const unsigned char step = input.byte();
        switch (step % 17) {
            case 0:
            case 1:
            case 2:
            case 3:
                model.put(input.byte());
                break;
            case 4:
                model.lineEnd();
                break;
            case 5:
                model.setAttribute(input.byte());
                break;
            case 6:
            case 7:
            case 8:
            case 9:
                editor.feed(input.byte(), &model, lines);
                lines.clear();
                break;
            case 10:
                model.erase(input.byte() % 16);
                break;
            case 11: {
                const int attribute = input.byte();
                model.clear(attribute);
                painter.assumeCleared(attribute);
                terminal.cleared(attribute);
                break;
            }
            case 12:
                input.size(width, height);
                painter.resize(width, height);
                terminal.resize(width, height);
                break;
            case 13:
                painter.forget();
                break;
            case 14: {
                // A run of game text at once, as a screen is written.
                const int count = input.byte();
                for (int i = 0; i < count && input.more(); ++i) {
                    const unsigned char glyph = input.byte();
                    if (glyph == '\n') {
                        model.lineEnd();
                    } else {
                        model.put(glyph);
                    }
                }
                break;
            }
            case 16:
                // What a terminal too small for the game is told, at this size.
                for (char c : sizeNotice({width, height})) {
                    if (c == '\n') {
                        model.lineEnd();
                    } else {
                        model.put(static_cast<unsigned char>(c));
                    }
                }
                break;
            default:
                paint();
        }
    }
    paint();
    return 0;
}
