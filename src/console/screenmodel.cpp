#include "console/screenmodel.h"

#include <algorithm>

ScreenModel::ScreenModel() {
    lines_.emplace_back();
}

void ScreenModel::put(unsigned char glyph) {
    lines_.back().push_back(Cell{glyph, attribute_});
    ++cells_;
    echoed_ = 0;
    bound();
}

void ScreenModel::echo(unsigned char glyph) {
    const size_t before = echoed_;
    put(glyph);
    echoed_ = std::min(before + 1, lines_.back().size());
}

void ScreenModel::lineEnd() {
    lines_.emplace_back();
    echoed_ = 0;
    bound();
}

void ScreenModel::clear(int attribute) {
    lines_.clear();
    lines_.emplace_back();
    cells_ = 0;
    echoed_ = 0;
    kept_ = kNoLine;
    blank_ = static_cast<unsigned char>(attribute);
    attribute_ = blank_;
}

void ScreenModel::erase(size_t cells) {
    std::vector<Cell>& line = lines_.back();
    const size_t gone = std::min(cells, echoed_);
    line.resize(line.size() - gone);
    cells_ -= gone;
    echoed_ -= gone;
}

void ScreenModel::bound() {
    std::vector<Cell>& last = lines_.back();
    if (last.size() > kMaxLineCells) {
        last.erase(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(kLineDrop));
        cells_ -= kLineDrop;
    }
    while ((cells_ > kMaxCells || lines_.size() > kMaxCells / 64) && lines_.size() > 1) {
        cells_ -= lines_.front().size();
        lines_.pop_front();
        if (kept_ != kNoLine) {
            kept_ = kept_ > 0 ? kept_ - 1 : kNoLine;
        }
    }
}

namespace {

// Rows a line of `length` cells takes: a full row wraps only when another
// glyph follows, so a line that exactly fills its rows takes no extra one.
size_t rowsOf(size_t length, size_t width) {
    return length == 0 ? 1 : (length + width - 1) / width;
}

}  // namespace

void ScreenModel::clampView(int& width, int& height) {
    width = static_cast<int>(
        std::clamp<size_t>(static_cast<size_t>(std::max(width, 1)), 1, kMaxLineCells));
    const size_t rowsKept = std::max<size_t>(1, kMaxCells / static_cast<size_t>(width));
    height =
        static_cast<int>(std::clamp<size_t>(static_cast<size_t>(std::max(height, 1)), 1, rowsKept));
}

size_t ScreenModel::rows(int width) const {
    size_t rows = 0;
    for (const std::vector<Cell>& line : lines_) {
        rows += rowsOf(line.size(), static_cast<size_t>(width));
    }
    return rows;
}

size_t ScreenModel::keptRow(int width) const {
    if (kept_ >= lines_.size()) {
        return kNoLine;
    }
    size_t row = 0;
    for (size_t i = 0; i < kept_; ++i) {
        row += rowsOf(lines_[i].size(), static_cast<size_t>(width));
    }
    return row;
}

void ScreenModel::layout(int width, int height, std::vector<Cell>& grid, int& cursorRow,
                         int& cursorColumn, size_t rowsBack) const {
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    grid.assign(w * h, Cell{' ', blank_});
    // The lines that reach into view, counted back from the cursor's.
    const size_t wanted = h + rowsBack;
    size_t rows = 0;
    size_t first = lines_.size();
    while (first > 0 && rows < wanted) {
        --first;
        rows += rowsOf(lines_[first].size(), w);
    }
    // Rows of the first line above the top of the view are out of sight.
    const size_t above = rows > wanted ? rows - wanted : 0;
    size_t skip = above;
    size_t row = 0;
    for (size_t i = first; i < lines_.size() && row < h; ++i) {
        const std::vector<Cell>& line = lines_[i];
        const size_t lineRows = rowsOf(line.size(), w);
        for (size_t r = 0; r < lineRows && row < h; ++r) {
            if (skip > 0) {
                --skip;
                continue;
            }
            const size_t from = r * w;
            const size_t to = std::min(line.size(), from + w);
            if (from < to) {
                std::copy(line.begin() + static_cast<std::ptrdiff_t>(from),
                          line.begin() + static_cast<std::ptrdiff_t>(to), grid.begin() + row * w);
            }
            ++row;
        }
    }
    // The cursor stands on the last row written, after the last glyph; after a
    // glyph in the last column it waits there until the next glyph wraps.
    const size_t length = lines_.back().size();
    cursorRow = static_cast<int>(rows - above) - 1;
    cursorColumn = length > 0 && length % w == 0 ? width - 1 : static_cast<int>(length % w);
}
