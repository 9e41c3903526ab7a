/*
 * Plays terminal output into a grid of cells, so that a test can compare the resulting screen with
 * the one intended. feed splits bytes into glyphs, control bytes and escape sequences, csi carries
 * out the sequences, and put and lineFeed move the cursor and scroll. Things the chosen features
 * lack, or that a frame should not hold, are noted in faults_, often while still being carried
 * out. Cursor, colours and scrolling region last from one feed to the next. showsAs then judges a
 * single cell.
 */
#include "support/replayterminal.h"

#include <algorithm>
#include <cstdlib>

ReplayTerminal::ReplayTerminal(int width, int height, Features features)
    : width_(width),
      height_(height),
      features_(features),
      cells_(static_cast<size_t>(width * height)),
      bottom_(height - 1) {}

// What an erased cell becomes: it takes the current colours only if the terminal erases with them,
// and otherwise keeps a new cell's defaults.
ReplayTerminal::Cell ReplayTerminal::blank() const {
    Cell cell;
    if (features_.backgroundColourErase) {
        cell.foreground = foreground_;
        cell.background = background_;
    }
    return cell;
}

// The colours are set before the fill because blank reads them. The scrolling region is left
// alone.
void ReplayTerminal::clear(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
    bold_ = false;
    std::fill(cells_.begin(), cells_.end(), blank());
    row_ = column_ = 0;
}

void ReplayTerminal::fault(const std::string& what) {
    faults_ += what;
    faults_ += ' ';
}

void ReplayTerminal::put(const std::string& glyph) {
    // column_ may stand one past the end: after 80 glyphs in 80 columns it is 80, and the wrap
    // waits for another glyph. The last cell can thus be filled without scrolling.
    if (column_ >= width_) {
        // The glyph waiting in the last column wraps.
        column_ = 0;
        lineFeed();
    }
    Cell& cell = cells_[static_cast<size_t>(row_ * width_ + column_)];
    cell.glyph = glyph;
    cell.foreground = foreground_;
    cell.background = background_;
    cell.bold = bold_;
    last_ = glyph;
    ++column_;
}

void ReplayTerminal::scrollUp(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // Rows are copied from the top down, so each is read before it is overwritten; bottom is
        // included and ends up blank.
        for (int r = top; r < bottom; ++r) {
            std::copy_n(cells_.begin() + (r + 1) * width_, width_, cells_.begin() + r * width_);
        }
        std::fill_n(cells_.begin() + bottom * width_, width_, blank());
    }
}

void ReplayTerminal::scrollDown(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // From the bottom up, for the same reason in the other direction.
        for (int r = bottom; r > top; --r) {
            std::copy_n(cells_.begin() + (r - 1) * width_, width_, cells_.begin() + r * width_);
        }
        std::fill_n(cells_.begin() + top * width_, width_, blank());
    }
}

// Scrolls only on the region's last row. Below the region the cursor moves down and stops at the
// screen's last row. The column is kept.
void ReplayTerminal::lineFeed() {
    if (row_ == bottom_) {
        if (top_ == 0 && bottom_ == height_ - 1) {
            fault("scrolled-the-whole-screen");
        }
        scrollUp(top_, bottom_, 1);
    } else if (row_ < height_ - 1) {
        ++row_;
    }
}

void ReplayTerminal::csi(const std::string& parameters, char final, const std::string& whole) {
    std::vector<int> p;
    std::string digits;
    // The added semicolon closes the last number: "5;10" gives 5 and 10, and no parameters give a
    // single -1. p therefore has at least one entry, which the uses of p[0] rely on.
    for (char c : parameters + ";") {
        if (c == ';') {
            p.push_back(digits.empty() ? -1 : std::atoi(digits.c_str()));
            digits.clear();
        } else if (c >= '0' && c <= '9') {
            digits += c;
        } else {
            fault(whole);
            return;
        }
    }
    // Missing and zero parameters both take the fallback, so a bare 'H' goes to the top left.
    const auto arg = [&](size_t i, int fallback) {
        return i < p.size() && p[i] > 0 ? p[i] : fallback;
    };
    const int n = arg(0, 1);
    const auto clampColumn = [&](int c) { return std::max(0, std::min(width_ - 1, c)); };
    const auto clampRow = [&](int r) { return std::max(0, std::min(height_ - 1, r)); };
    const auto eraseCells = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            cells_[static_cast<size_t>(i)] = blank();
        }
    };
    // A cursor waiting to wrap counts as standing on the last column.
    const int here = row_ * width_ + std::min(column_, width_ - 1);
    switch (final) {
        case 'H':
            row_ = clampRow(arg(0, 1) - 1);
            column_ = clampColumn(arg(1, 1) - 1);
            break;
        case 'G':
            column_ = clampColumn(n - 1);
            break;
        case 'd':
            row_ = clampRow(n - 1);
            break;
        case 'C':
            column_ = clampColumn(std::min(column_, width_ - 1) + n);
            break;
        case 'D':
            column_ = clampColumn(std::min(column_, width_ - 1) - n);
            break;
        case 'K':
            // Only erasing from the cursor onwards is accepted, written with no parameter or with
            // 0.
            if (p.size() > 1 || p[0] > 0) {
                fault(whole);
            }
            eraseCells(here, (row_ + 1) * width_);
            break;
        case 'J':
            if (p.size() > 1 || p[0] > 0) {
                fault(whole);  // a clear is never part of a frame
            }
            eraseCells(here, width_ * height_);
            break;
        case 'X':
            if (!features_.eraseCharacters) {
                fault(whole);
            }
            // Stops at the row's end: with 80 columns, 5 cells from column 78 erase just 78 and
            // 79.
            eraseCells(here, row_ * width_ + std::min(width_, column_ + n));
            break;
        case 'b':
            if (!features_.repeat) {
                fault(whole);
            }
            for (int i = 0; i < n; ++i) {
                // Goes through put, so repeated glyphs move the cursor and wrap like written ones.
                put(last_);
            }
            break;
        case 'L':
        case 'M':
            if (!features_.insertDelete) {
                fault(whole);
            }
            // Works from the cursor's row to the region's end and does nothing outside the region.
            // The count is cut to the rows there: from row 20 with bottom_ at 23, at most 4.
            if (row_ >= top_ && row_ <= bottom_) {
                if (final == 'L') {
                    scrollDown(row_, bottom_, std::min(n, bottom_ - row_ + 1));
                } else {
                    scrollUp(row_, bottom_, std::min(n, bottom_ - row_ + 1));
                }
                column_ = 0;
            }
            break;
        case 'S':
        case 'T':
            if (!features_.scrollBy) {
                fault(whole);
            }
            if (top_ == 0 && bottom_ == height_ - 1 && final == 'S') {
                fault("scrolled-the-whole-screen");
            }
            if (final == 'S') {
                scrollUp(top_, bottom_, std::min(n, bottom_ - top_ + 1));
            } else {
                scrollDown(top_, bottom_, std::min(n, bottom_ - top_ + 1));
            }
            break;
        case 'r':
            if (!features_.region) {
                fault(whole);
            }
            // Parameters count from 1 and rows from 0, so "2;10" gives 1 and 9. A bare 'r'
            // restores the whole screen.
            top_ = clampRow(arg(0, 1) - 1);
            bottom_ = clampRow(arg(1, height_) - 1);
            if (top_ >= bottom_) {
                fault(whole);
                top_ = 0;
                bottom_ = height_ - 1;
            }
            // Setting the region also homes the cursor, so a stream has to place it again
            // afterwards.
            row_ = column_ = 0;
            break;
        case 'm':
            for (int v : p) {
                // An omitted parameter was stored as -1 and means 0, the reset.
                v = std::max(v, 0);
                if (v == 0) {
                    // -1 stands for the terminal's default colour, which matches no numbered one.
                    foreground_ = background_ = -1;
                    bold_ = false;
                } else if (v == 1) {
                    bold_ = true;
                } else if (v >= 30 && v <= 37 && features_.colours >= 8) {
                    foreground_ = v - 30;
                } else if (v >= 40 && v <= 47 && features_.colours >= 8) {
                    background_ = v - 40;
                } else if (v >= 90 && v <= 97 && features_.colours >= 16) {
                    // The bright colours follow the first eight, so 93 becomes 11.
                    foreground_ = v - 90 + 8;
                } else if (v >= 100 && v <= 107 && features_.colours >= 16) {
                    background_ = v - 100 + 8;
                } else {
                    fault(whole);
                }
            }
            break;
        default:
            fault(whole);
    }
}

void ReplayTerminal::feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            // A byte from 0x40 to 0x7e ends the sequence: in "ESC[1;33m" that is the 'm', and csi
            // gets "1;33".
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
                ++end;
            }
            if (end >= bytes.size()) {
                // Nothing is kept for the next call, so a sequence must arrive whole in one feed.
                fault("unfinished");
                return;
            }
            const std::string whole = bytes.substr(i, end + 1 - i);
            csi(bytes.substr(i + 2, end - i - 2), bytes[end], whole);
            i = end + 1;
        } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
            if (!features_.region) {
                fault("ESC M");
            }
            // The reverse of a line feed: up one row, or a scroll down at the region's top.
            if (row_ == top_) {
                scrollDown(top_, bottom_, 1);
            } else if (row_ > 0) {
                --row_;
            }
            i += 2;
        } else if (c == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(' &&
                   bytes[i + 2] == 'B') {
            i += 3;  // the usual character set, as sgr0 may say
        } else if (c == 0x1b) {
            fault("ESC");
            ++i;
        } else if (c == '\r') {
            column_ = 0;
            ++i;
        } else if (c == '\n') {
            lineFeed();
            ++i;
        } else if (c == '\b') {
            // From a waiting wrap, column 80 of 80 counts as 79 and the step back gives 78.
            column_ = std::max(0, std::min(column_, width_ - 1) - 1);
            ++i;
        } else if (c == 0x0f) {
            ++i;  // shift in: the usual character set
        } else if (c < 0x20 || c == 0x7f) {
            fault("control");
            ++i;
        } else {
            // One glyph: a byte and its UTF-8 continuation bytes.
            size_t end = i + 1;
            // Continuation bytes begin with the bits 10, so a three-byte character lands in one
            // cell.
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
                ++end;
            }
            put(bytes.substr(i, end - i));
            i = end;
        }
    }
}

// Whether a terminal with this many colours shows the cell as meant. With no colours the glyph
// alone decides.
bool showsAs(const ReplayTerminal::Cell& shown, const Cell& cell, int colours, Charset charset) {
    if (shown.glyph != glyphBytes(charset, cell.glyph)) {
        return false;
    }
    if (colours == 0) {
        return true;
    }
    // Swaps the lowest and third bits to get from the cell's colour order to the terminal's: 4
    // becomes 1, and 3 becomes 6.
    const auto ansi = [](int index) {
        return ((index & 4) ? 1 : 0) + ((index & 2) ? 2 : 0) + ((index & 1) ? 4 : 0);
    };
    const int fg = cell.attribute & 15;
    const int bg = cell.attribute >> 4;
    // Attribute 0x1e has foreground 14 and background 1. With 16 colours that is 11 on 4; with 8
    // it is 3 in bold on 4, as bold stands in for a bright foreground and a bright background
    // loses its brightness.
    const int wantBackground = ansi(bg) + (colours >= 16 && (bg & 8) ? 8 : 0);
    const int wantForeground = ansi(fg) + (colours >= 16 && (fg & 8) ? 8 : 0);
    const bool wantBold = colours < 16 && (fg & 8);
    if (shown.background != wantBackground) {
        return false;
    }
    // A space shows only its background, so its foreground and boldness may differ.
    return cell.glyph == ' ' || (shown.foreground == wantForeground && shown.bold == wantBold);
}
