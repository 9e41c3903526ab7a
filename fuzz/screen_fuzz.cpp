// The screen model, the painter and the line editor on arbitrary bytes and
// terminal sizes. The input is a list of steps: game output, typed keys, clears,
// resizes and paints. After every paint, what the painter wrote, replayed into
// a small interpreter of the sequences it may use, must show exactly the
// model's laid-out grid, with the cursor and the colours where the model says;
// and painting the same grid again must write nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/lineeditor.h"
#include "console/painter.h"
#include "console/screenmodel.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& context = std::string()) {
    std::fprintf(stderr, "screen fuzz: %s %s\n", what, context.c_str());
    std::abort();
}

// A terminal as far as the painter may drive it: glyphs written at the
// cursor, CR, CUP (CSI row;col H), CUF (CSI n C), EL (CSI K) and SGR colours.
// Anything else the painter writes is a fault, and so is a glyph written
// while the cursor waits at the right margin, where terminals differ.
class Terminal {
  public:
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
        // Nothing on the screen is known, nor the cursor, nor the colours.
        cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Slot{});
        row_ = column_ = -1;
        foreground_ = background_ = -1;
    }

    // The clear the console writes before it tells the painter so.
    void cleared(int attribute, const std::string& blank) {
        cells_.assign(cells_.size(), Slot{blank, attribute});
        row_ = column_ = 0;
        foreground_ = attribute & 15;
        background_ = (attribute >> 4) & 15;
    }

    void replay(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            const unsigned char c = static_cast<unsigned char>(bytes[at]);
            if (c == '\x1b') {
                at = sequence(bytes, at);
            } else if (c == '\r') {
                if (row_ < 0) {
                    fault("CR with the cursor unknown");
                }
                column_ = 0;
                ++at;
            } else if (c < 0x20 || c == 0x7f) {
                fault("control byte written", std::to_string(c));
            } else {
                const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                glyph(bytes.substr(at, length));
                at += length;
            }
        }
    }

    // Whether the terminal shows `grid` with the cursor and colours given.
    void check(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute) {
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i].glyph != glyphBytes(grid[i].glyph) ||
                cells_[i].attribute != grid[i].attribute) {
                fault("cell differs", std::to_string(i / static_cast<size_t>(width_)) + "," +
                                          std::to_string(i % static_cast<size_t>(width_)));
            }
        }
        if (row_ != cursorRow || column_ != cursorColumn) {
            fault("cursor not where the model has it");
        }
        if (foreground_ != (attribute & 15) || background_ != ((attribute >> 4) & 15)) {
            fault("colours in force differ");
        }
    }

  private:
    struct Slot {
        std::string glyph;  // empty: unknown
        int attribute = -1;
    };

    void glyph(const std::string& bytes) {
        if (row_ < 0 || column_ >= width_) {
            fault("glyph written with the cursor unknown or at the margin");
        }
        if (foreground_ < 0 || background_ < 0) {
            fault("glyph written in unknown colours");
        }
        cells_[static_cast<size_t>(row_ * width_ + column_)] =
            Slot{bytes, foreground_ | (background_ << 4)};
        ++column_;  // at width_ it waits at the margin
    }

    // A colour index (bit 0 blue, 1 green, 2 red) from an ANSI colour number
    // (bit 0 red, 1 green, 2 blue).
    static int fromAnsi(int ansi) { return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

    size_t sequence(const std::string& bytes, size_t at) {
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            fault("escape that is not CSI");
        }
        std::vector<int> parameters(1, -1);
        size_t i = at + 2;
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c >= '0' && c <= '9') {
                int& p = parameters.back();
                p = (p < 0 ? 0 : p) * 10 + (c - '0');
                if (p > 100000) {
                    fault("huge parameter");
                }
            } else if (c == ';') {
                parameters.push_back(-1);
            } else {
                break;
            }
        }
        if (i >= bytes.size()) {
            fault("sequence cut short");
        }
        const auto parameter = [&](size_t n) {
            return n < parameters.size() && parameters[n] > 0 ? parameters[n] : 1;
        };
        switch (bytes[i]) {
            case 'H':
                row_ = parameter(0) - 1;
                column_ = parameter(1) - 1;
                if (parameters.size() > 2 || row_ >= height_ || column_ >= width_) {
                    fault("cursor moved off the screen");
                }
                break;
            case 'C':
                if (row_ < 0 || parameters.size() > 1 || column_ + parameter(0) >= width_) {
                    fault("cursor forward from nowhere or past the margin");
                }
                column_ += parameter(0);
                break;
            case 'K':
                if (row_ < 0 || column_ >= width_ || parameters.size() > 1 || parameters[0] > 0 ||
                    foreground_ < 0 || background_ < 0) {
                    fault("erase with the cursor or the colours unknown");
                }
                for (int c = column_; c < width_; ++c) {
                    cells_[static_cast<size_t>(row_ * width_ + c)] =
                        Slot{glyphBytes(' '), foreground_ | (background_ << 4)};
                }
                break;
            case 'm':
                for (int p : parameters) {
                    if (p >= 30 && p <= 37) {
                        foreground_ = fromAnsi(p - 30);
                    } else if (p >= 90 && p <= 97) {
                        foreground_ = fromAnsi(p - 90) | 8;
                    } else if (p >= 40 && p <= 47) {
                        background_ = fromAnsi(p - 40);
                    } else if (p >= 100 && p <= 107) {
                        background_ = fromAnsi(p - 100) | 8;
                    } else {
                        fault("SGR parameter not a colour", std::to_string(p));
                    }
                }
                break;
            default:
                fault("sequence the painter has no use for", std::string(1, bytes[i]));
        }
        return i + 1;
    }

    std::vector<Slot> cells_;
    int width_ = 0;
    int height_ = 0;
    int row_ = -1;
    int column_ = -1;
    int foreground_ = -1;
    int background_ = -1;
};

// Reads the input a byte at a time; zeros once it is used up.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned char byte() { return at_ < size_ ? data_[at_++] : 0; }
    int width() { return 1 + (byte() | (byte() << 8)) % 200; }
    int height() { return 1 + byte() % 100; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    useCharset(input.byte() & 1 ? Charset::Ascii : Charset::Utf8);
    ScreenModel model;
    Painter painter;
    LineEditor editor;
    Terminal terminal;
    int width = input.width();
    int height = input.height();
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
        terminal.check(grid, row, column, model.attribute());
        std::string again;
        painter.paint(grid, row, column, model.attribute(), again);
        if (!again.empty()) {
            fault("the same frame painted twice writes again");
        }
    };

    while (input.more()) {
        const unsigned char step = input.byte();
        switch (step % 16) {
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
                terminal.cleared(attribute, glyphBytes(' '));
                break;
            }
            case 12:
                width = input.width();
                height = input.height();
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
            default:
                paint();
        }
    }
    paint();
    return 0;
}
