/*
 * Feeds the game's output into a screen model and turns that model into terminal bytes only when
 * paint is called; text, colours and clear leave their output string untouched. paint lays out the
 * rows in view, adds the status or hint row when there is one, and hands the whole grid to the
 * painter. rowsBack_ counts rows up from the bottom, so 0 follows new output.
 */
#include "console/modelwriter.h"

#include <algorithm>

#include "console/terminalsize.h"

ModelWriter::ModelWriter(Charset charset) : painter_(charset) {
    const TerminalSize usual;
    resize(usual.width, usual.height);
}

void ModelWriter::text(const char* begin, const char* end, std::string&) {
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\n') {
            model_.lineEnd();
        } else {
            model_.put(static_cast<unsigned char>(*p));
        }
    }
}

void ModelWriter::colours(int attribute, std::string&) {
    model_.setAttribute(attribute & 0xFF);
}

void ModelWriter::clear(int attribute, std::string&, const std::function<void()>&) {
    model_.clear(attribute & 0xFF);
    rowsBack_ = 0;
}

void ModelWriter::resize(int width, int height) {
    ScreenModel::clampView(width, height);
    painter_.resize(width, height);
}

void ModelWriter::assumeCleared(int attribute) {
    painter_.assumeCleared(attribute);
    model_.clear(attribute);
    rowsBack_ = 0;
}

// Gives up one row when there is a line to show: 30 rows on a terminal 25 high leave 24, while 25
// rows without a status keep all 25. A terminal one row high keeps its only row for the screen.
int ModelWriter::screenRows(size_t rows) const {
    const int height = painter_.height();
    const bool lineUp = rows > static_cast<size_t>(height) || !status_.empty();
    return lineUp && height > 1 ? height - 1 : height;
}

size_t ModelWriter::mostBack(size_t rows) const {
    const size_t shown = static_cast<size_t>(screenRows(rows));
    return rows > shown ? rows - shown : 0;
}

void ModelWriter::moveView(ViewMove move) {
    if (move == ViewMove::Bottom) {
        rowsBack_ = 0;  // every typed key comes here: no counting of rows
        return;
    }
    const size_t rows = model_.rows(painter_.width());
    const size_t most = mostBack(rows);
    // A page keeps one row of the last in view.
    const size_t page = static_cast<size_t>(std::max(1, screenRows(rows) - 1));
    // rowsBack_ is unsigned, so it is lowered by no more than it holds; the upward steps may
    // overshoot and are cut back to most below.
    switch (move) {
        case ViewMove::PageUp:
            rowsBack_ += page;
            break;
        case ViewMove::PageDown:
            rowsBack_ -= std::min(rowsBack_, page);
            break;
        case ViewMove::RowUp:
            ++rowsBack_;
            break;
        case ViewMove::RowDown:
            rowsBack_ -= std::min<size_t>(rowsBack_, 1);
            break;
        case ViewMove::Top:
            rowsBack_ = most;
            break;
        case ViewMove::Bottom:
            break;
    }
    rowsBack_ = std::min(rowsBack_, most);
}

void ModelWriter::paint(std::string& out) {
    const int width = painter_.width();
    const int height = painter_.height();
    const size_t rows = model_.rows(width);
    const int shown = screenRows(rows);
    // Rows, width or status may have changed since the view last moved, so the old offset could
    // point past the top.
    rowsBack_ = std::min(rowsBack_, mostBack(rows));
    int row = 0;
    int column = 0;
    model_.layout(width, shown, grid_, row, column, rowsBack_);
    if (shown < height) {
        // With 30 rows, 24 shown and rowsBack_ at 2, 28 exceeds 24, so there is more both above
        // and below.
        const std::string hint =
            !status_.empty()
                ? status_
                : viewHint(rows - rowsBack_ > static_cast<size_t>(shown), rowsBack_ > 0);
        grid_.resize(static_cast<size_t>(width) * static_cast<size_t>(height),
                     Cell{' ', kHintAttribute});
        const size_t length = std::min(hint.size(), static_cast<size_t>(width));
        for (size_t i = 0; i < length; ++i) {
            grid_[static_cast<size_t>(shown) * static_cast<size_t>(width) + i] =
                Cell{static_cast<unsigned char>(hint[i]), kHintAttribute};
        }
        // A cursor out of view waits at the end of the line that says why.
        if (row >= shown) {
            row = height - 1;
            column = static_cast<int>(std::min(length, static_cast<size_t>(width - 1)));
        }
    }
    painter_.paint(grid_, row, column, model_.attribute(), out);
}

std::string viewHint(bool above, bool below) {
    if (above && below) {
        return " more above: PgUp   more below: PgDn, End ";
    }
    if (below) {
        return " more below: PgDn, End ";
    }
    return " more above: PgUp, Home ";
}
