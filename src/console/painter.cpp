#include "console/painter.h"

#include <charconv>

#include "console/charset.h"
#include "console/colour.h"

namespace {

uint32_t pack(const Cell& cell) {
    return cell.glyph | (static_cast<uint32_t>(cell.attribute) << 8);
}

void appendNumber(int value, std::string& out) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Blank cells at the end of a row worth erasing with one sequence rather
// than writing.
constexpr int kEraseRun = 6;

// Unchanged cells between two changed ones on a row are written again rather
// than stepped over when there are at most this many of them.
constexpr int kRewriteGap = 3;

}  // namespace

void Painter::resize(int width, int height) {
    width_ = width;
    height_ = height;
    forget();
}

void Painter::forget() {
    sent_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kUnknown);
    row_ = column_ = -1;
    attribute_ = -1;
}

void Painter::assumeCleared(int attribute) {
    sent_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_),
                 pack(Cell{' ', static_cast<unsigned char>(attribute)}));
    row_ = column_ = 0;
    attribute_ = attribute;
}

void Painter::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) {
        return;
    }
    if (row == row_ && column == 0 && column_ >= 0) {
        out += '\r';
    } else if (row == row_ && column_ >= 0 && column > column_ && column_ < width_) {
        out += "\x1b[";
        if (column - column_ > 1) {
            appendNumber(column - column_, out);
        }
        out += 'C';
    } else {
        out += "\x1b[";
        if (row > 0 || column > 0) {
            appendNumber(row + 1, out);
            if (column > 0) {
                out += ';';
                appendNumber(column + 1, out);
            }
        }
        out += 'H';
    }
    row_ = row;
    column_ = column;
}

void Painter::colours(int attribute, std::string& out) {
    char sequence[kMaxSgrLength];
    out.append(sequence,
               static_cast<size_t>(writeAttributeChangeSgr(attribute_, attribute, sequence)));
    attribute_ = attribute;
}

void Painter::emit(const Cell& cell, std::string& out) {
    colours(cell.attribute, out);
    out += glyphBytes(charset_, cell.glyph);
    sent_[static_cast<size_t>(row_) * static_cast<size_t>(width_) + static_cast<size_t>(column_)] =
        pack(cell);
    // After the last column the cursor waits on it; where it goes next
    // differs between terminals, so it is moved explicitly.
    ++column_;
    if (column_ >= width_) {
        row_ = column_ = -1;
    }
}

void Painter::paint(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute,
                    std::string& out) {
    for (int row = 0; row < height_; ++row) {
        const Cell* want = &grid[static_cast<size_t>(row) * static_cast<size_t>(width_)];
        uint32_t* have = &sent_[static_cast<size_t>(row) * static_cast<size_t>(width_)];
        int last = width_ - 1;
        while (last >= 0 && pack(want[last]) == have[last]) {
            --last;
        }
        if (last < 0) {
            continue;
        }
        // A run of blanks in one colour up to the end of the row is erased.
        int blanks = width_;
        while (blanks > 0 && want[blanks - 1].glyph == ' ' &&
               want[blanks - 1].attribute == want[width_ - 1].attribute) {
            --blanks;
        }
        const bool erase = width_ - blanks >= kEraseRun && last >= blanks;
        const int end = erase ? blanks : last + 1;
        int column = 0;
        while (column < end) {
            if (pack(want[column]) == have[column]) {
                ++column;
                continue;
            }
            // Steps over unchanged cells, or writes a few of them again when
            // that is shorter than a move.
            if (row_ == row && column_ >= 0 && column > column_ &&
                column - column_ <= kRewriteGap) {
                bool same = true;
                for (int c = column_; c < column; ++c) {
                    same = same && want[c].attribute == attribute_;
                }
                if (same) {
                    while (column_ < column) {
                        emit(want[column_], out);
                    }
                }
            }
            moveTo(row, column, out);
            emit(want[column], out);
            ++column;
        }
        if (erase) {
            int first = blanks;
            while (first < width_ && pack(want[first]) == have[first]) {
                ++first;
            }
            if (first < width_) {
                moveTo(row, first, out);
                colours(want[first].attribute, out);
                out += "\x1b[K";
                for (int c = first; c < width_; ++c) {
                    have[c] = pack(want[c]);
                }
            }
        }
    }
    moveTo(cursorRow, cursorColumn, out);
    colours(attribute, out);
}
