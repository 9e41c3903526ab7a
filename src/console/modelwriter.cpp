/*
 * Keeps the game's output in a screen model and draws it only in paint, so text, colours and clear
 * leave their output string alone. The view is rowsBack_, the number of rows it stands above the
 * bottom of the text. While resting_ holds, paint works that number out afresh; a view key ends
 * the rest, and clearing, keepInView or another key brings it back. Sizes are read from the
 * painter, so resize must reach it first.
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
    note_.clear();
    rowsBack_ = 0;
    resting_ = true;
}

void ModelWriter::resize(int width, int height) {
    ScreenModel::clampView(width, height);
    painter_.resize(width, height);
}

// Here the painter is told of the clearing as well, and unlike in clear the note stays.
void ModelWriter::assumeCleared(int attribute) {
    painter_.assumeCleared(attribute);
    model_.clear(attribute);
    rowsBack_ = 0;
    resting_ = true;
}

void ModelWriter::keepInView(size_t line) {
    model_.keepInView(line);
    resting_ = true;
}

int ModelWriter::screenRows(size_t rows) const {
    const int height = painter_.height();
    // The last row is given up for a status or a hint. At height 24, 30 rows of text leave 23 for
    // the text, while 20 rows without a status keep all 24. A terminal one row high has no row to
    // spare.
    const bool lineUp = rows > static_cast<size_t>(height) || !status_.empty();
    return lineUp && height > 1 ? height - 1 : height;
}

size_t ModelWriter::mostBack(size_t rows) const {
    const size_t shown = static_cast<size_t>(screenRows(rows));
    // 30 rows with 23 shown can go back at most 7.
    return rows > shown ? rows - shown : 0;
}

size_t ModelWriter::restingBack(size_t rows) const {
    // Without aids the view rests at the bottom, whatever row the model keeps.
    const size_t kept = aids_ ? model_.keptRow(painter_.width()) : ScreenModel::kNoLine;
    if (kept == ScreenModel::kNoLine) {
        return 0;
    }
    return followedRowsBack(rows, static_cast<size_t>(screenRows(rows)), kept);
}

void ModelWriter::moveView(ViewMove move) {
    if (move == ViewMove::Back || (move == ViewMove::Bottom && !aids_)) {
        // Every typed key comes here: no counting of rows, the paint finds
        // where the view rests.
        rowsBack_ = 0;
        resting_ = true;
        return;
    }
    const size_t rows = model_.rows(painter_.width());
    if (resting_) {
        // The first view key starts from where the view rests, so that it moves relative to what
        // the player sees.
        rowsBack_ = restingBack(rows);
        resting_ = false;
    }
    const size_t most = mostBack(rows);
    // A page keeps one row of the last in view.
    const size_t page = static_cast<size_t>(std::max(1, screenRows(rows) - 1));
    switch (move) {
        case ViewMove::PageUp:
            rowsBack_ += page;
            break;
        case ViewMove::PageDown:
            // Bounded because the count is unsigned and would wrap below zero; moves upward may
            // overshoot, as the last line of the method caps them.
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
            rowsBack_ = 0;
            break;
        case ViewMove::Back:
            break;
    }
    rowsBack_ = std::min(rowsBack_, most);
}

void ModelWriter::paint(std::string& out) {
    const int width = painter_.width();
    const int height = painter_.height();
    const size_t rows = model_.rows(width);
    const int shown = screenRows(rows);
    if (resting_) {
        rowsBack_ = restingBack(rows);
    }
    // Text or size may have changed since the last view key, so the old distance can be too large.
    rowsBack_ = std::min(rowsBack_, mostBack(rows));
    int row = 0;
    int column = 0;
    model_.layout(width, shown, grid_, row, column, rowsBack_);
    if (!note_.empty() && row < shown) {
        // On the cursor's row when it starts an empty one, else on the next.
        const int at = column == 0 ? row : row + 1;
        const size_t start = static_cast<size_t>(at) * static_cast<size_t>(width);
        for (size_t i = 0; at < shown && i < note_.size() && i < static_cast<size_t>(width); ++i) {
            // Only blanks are replaced, so the note never covers text, and each cell keeps its
            // colours.
            if (grid_[start + i].glyph == ' ') {
                grid_[start + i].glyph = static_cast<unsigned char>(note_[i]);
            }
        }
    }
    if (shown < height) {
        // With 30 rows, 23 shown and the view 2 back, 28 > 23 means more above; at 7 back, 23 > 23
        // fails and the top is in view.
        const bool above = rows - rowsBack_ > static_cast<size_t>(shown);
        const bool below = rowsBack_ > 0;
        const bool taller = rows > static_cast<size_t>(shown);
        std::string hint = status_;
        size_t length = std::min(hint.size(), static_cast<size_t>(width));
        if (status_.empty()) {
            hint = viewHint(above, below, aids_);
            length = std::min(hint.size(), static_cast<size_t>(width));
        } else if (taller) {
            // The hint with the row keys is tried first and the shorter one when it does not fit
            // beside the status.
            hint = lastRowLine(status_, {viewHint(above, below, aids_), viewHint(above, below)},
                               static_cast<size_t>(width));
            length = hint.size();
        }
        // The layout filled the rows above; this adds the last row as blanks in the hint's
        // colours.
        grid_.resize(static_cast<size_t>(width) * static_cast<size_t>(height),
                     Cell{' ', kHintAttribute});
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

std::string viewHint(bool above, bool below, bool rowKeys) {
    if (rowKeys) {
        if (above && below) {
            return " more above: PgUp, Shift-Up   more below: PgDn, Shift-Down, End ";
        }
        if (below) {
            return " more below: PgDn, Shift-Down, End ";
        }
        return " more above: PgUp, Shift-Up, Home ";
    }
    if (above && below) {
        return " more above: PgUp   more below: PgDn, End ";
    }
    if (below) {
        return " more below: PgDn, End ";
    }
    // Also the answer when neither flag is set; paint asks only when the text is taller than the
    // view, where at least one holds.
    return " more above: PgUp, Home ";
}

std::string lastRowLine(const std::string& status, const std::vector<std::string>& hints,
                        size_t width) {
    const std::string left = status.substr(0, std::min(status.size(), width));
    for (const std::string& hint : hints) {
        if (left.size() + hint.size() <= width) {
            // The hint ends at the right edge: a status of 20 and a hint of 24 at width 80 get 36
            // blanks between them. The first hint that fits wins.
            return left + std::string(width - left.size() - hint.size(), ' ') + hint;
        }
    }
    return left;
}

size_t followedRowsBack(size_t rows, size_t shown, size_t kept) {
    if (shown == 0 || rows <= shown) {
        return 0;
    }
    // At most half the view, so that in a low one the margin cannot push the kept row out.
    const size_t margin = std::min(kKeptRowMargin, (shown - 1) / 2);
    const size_t lowestTop = rows - shown;
    // With 50 rows, 23 shown, row 10 kept and a margin of 2, the top is row 8 and the lowest top
    // 27, giving 19 back. Row 40 would want top 38, is held to 27 and gives 0.
    const size_t top = std::min(lowestTop, kept > margin ? kept - margin : 0);
    return lowestTop - top;
}
