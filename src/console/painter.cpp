#include "console/painter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "console/charset.h"
#include "console/colour.h"

namespace {

// The glyph takes the low byte and the attribute the next one: 'A' (0x41) in attribute 0x70 packs
// to 0x7041. One integer comparison then covers both.
uint32_t pack(const Cell& cell) {
    return cell.glyph | (static_cast<uint32_t>(cell.attribute) << 8);
}

// Twelve characters hold any 32-bit int, sign included. to_chars writes no terminator, so its end
// pointer marks where the digits stop.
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

// Identical cells in a row worth a repeat or an erase of characters.
constexpr int kRepeatRun = 3;

// Stands for a way the terminal doesn't have. It loses every "shorter than" test, but adding to it
// would wrap round to a small number, so it is tested before any sum.
constexpr size_t kNever = ~size_t{0};

// Changed rows between two runs of rows moved by the same amount that are
// moved with them.
constexpr int kJoinGap = 3;
// The farthest a run of rows is looked for shifted, up or down. The game's
// screens are a few dozen rows; a longer shift is rare and costs only a
// rewrite, while searching every shift of a terminal thousands of rows tall
// would cost the square of its height at every wait.
constexpr int kMaxShift = 256;

// How a colour index shows: with 16 colours as itself, with 8 as the plain
// colour, a bright foreground made bold.
struct Shown {
    int foreground;
    int background;
    bool bold;
};

// The low four bits are the foreground, the next four the background. Attribute 0x1E with 8
// colours becomes colour 6 in bold on colour 1, both through ansiColour; a bright background has
// no such substitute and shows plain.
Shown shownAs(int attribute, int colours) {
    const int fg = attribute & 15;
    const int bg = (attribute >> 4) & 15;
    if (colours >= 16) {
        return {ansiColour(fg & 7) + (fg & 8), ansiColour(bg & 7) + (bg & 8), false};
    }
    return {ansiColour(fg & 7), ansiColour(bg & 7), (fg & 8) != 0};
}

// Depends on the order of the cells as well as their values. Equal hashes only suggest equal rows;
// moveRows still compares the cells.
uint64_t rowHash(const uint32_t* cells, int width) {
    uint64_t hash = 1469598103934665603ull;
    for (int c = 0; c < width; ++c) {
        hash = (hash ^ cells[c]) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

Painter::Painter(Charset charset) : charset_(charset), caps_(xtermLikeCaps()) {}

Painter::Painter(const TerminalCaps& caps, Charset charset) : charset_(charset), caps_(caps) {}

void Painter::setCapabilities(const TerminalCaps& caps) {
    caps_ = caps;
    forget();
}

void Painter::resize(int width, int height) {
    width_ = width;
    height_ = height;
    forget();
}

// Unknown cells make the next paint write the whole grid, and an attribute of -1 equals no real
// one, so the first cell also sends its colours.
void Painter::forget() {
    sent_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kUnknown);
    forgetCursor();
    attribute_ = -1;
}

// Appends nothing: the clear has already been sent, and must have left the cursor at the top left.
// Where erasesRight() is false the cells are recorded as unknown instead of blank, and the next
// paint writes them.
void Painter::assumeCleared(int attribute) {
    const uint32_t blank =
        erasesRight() ? pack(Cell{' ', static_cast<unsigned char>(attribute)}) : kUnknown;
    sent_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), blank);
    row_ = column_ = 0;
    attribute_ = attribute;
}

// Builds every move the terminal offers for this step and appends the shortest; on a tie the one
// tried first stays. The recorded cursor is left alone, which is moveTo's job.
void Painter::appendMove(int row, int column, std::string& out) const {
    // The absolute move first; a relative one only where it is shorter.
    std::string best;
    if (caps_.ansiCursor) {
        // The parameters left out are 1.
        best = "\x1b[";
        // Row 4, column 0 gives ESC[5H and the top left just ESC[H, but row 0, column 9 needs both
        // numbers: ESC[1;10H.
        if (row > 0 || column > 0) {
            appendNumber(row + 1, best);
            if (column > 0) {
                best += ';';
                appendNumber(column + 1, best);
            }
        }
        best += 'H';
    } else if (row == 0 && column == 0 && caps_.home.present()) {
        best = caps_.home.text;
    } else {
        caps_.cup.append(best, row, column);
    }
    const auto consider = [&](const std::string& candidate) {
        if (candidate.size() < best.size()) {
            best = candidate;
        }
    };
    std::string s;
    // After forgetCursor the position can't be relied on, so only the absolute move is left.
    const bool known = row_ >= 0 && column_ >= 0;
    if (known && row == row_) {
        if (column == 0 && caps_.cr.present()) {
            consider(caps_.cr.text);
        }
        // From column 10 to 13 this is 3: an xterm-like ESC[3C takes four bytes where the absolute
        // ESC[5;14H takes seven.
        const int by = column - column_;
        if (by == 1 && caps_.cuf1.present()) {
            consider(caps_.cuf1.text);
        } else if (by > 0 && caps_.cuf.present()) {
            s.clear();
            caps_.cuf.append(s, by);
            consider(s);
        }
        if (by == -1 && caps_.cub1.present()) {
            consider(caps_.cub1.text);
        } else if (by < 0 && caps_.cub.present()) {
            s.clear();
            caps_.cub.append(s, -by);
            consider(s);
        }
        if (caps_.hpa.present()) {
            s.clear();
            caps_.hpa.append(s, column);
            consider(s);
        }
    }
    if (known && column == column_ && caps_.vpa.present()) {
        s.clear();
        caps_.vpa.append(s, row);
        consider(s);
    }
    out += best;
}

// Must come before anything is written or erased, since those act at the cursor. It costs nothing
// when the cursor is already there, so callers needn't check.
void Painter::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) {
        return;
    }
    appendMove(row, column, out);
    row_ = row;
    column_ = column;
}

// Sends only what differs between the attribute the terminal has and the wanted one. Without
// colours nothing is sent, but the attribute is still recorded.
void Painter::colours(int attribute, std::string& out) {
    if (attribute == attribute_) {
        return;
    }
    if (caps_.colours >= 16 && caps_.ansiColours) {
        char sequence[kMaxSgrLength];
        out.append(sequence,
                   static_cast<size_t>(writeAttributeChangeSgr(attribute_, attribute, sequence)));
    } else if (caps_.colours > 0) {
        const Shown to = shownAs(attribute, caps_.colours);
        const bool unknown = attribute_ < 0;
        // With nothing known, from copies to so that the comparisons below are harmless; the
        // unknown flag then forces both colours out.
        const Shown from = unknown ? to : shownAs(attribute_, caps_.colours);
        // Bold ends only with everything else.
        const bool reset = caps_.colours < 16 && (unknown || (from.bold && !to.bold));
        // A reset also drops the colours, so bold and both colours are decided again after it.
        // With 8 colours, 0x07 to 0x0F sends only bold, while the way back sends a reset and both
        // colours.
        const bool bold = to.bold && (reset || !from.bold);
        const bool fg = reset || unknown || from.foreground != to.foreground;
        const bool bg = reset || unknown || from.background != to.background;
        if (caps_.ansiColours) {
            std::string parameters;
            const auto add = [&](int value) {
                if (!parameters.empty()) {
                    parameters += ';';
                }
                appendNumber(value, parameters);
            };
            if (reset) {
                add(0);
            }
            if (bold) {
                add(1);
            }
            if (fg) {
                add(30 + to.foreground);
            }
            if (bg) {
                add(40 + to.background);
            }
            // Two attributes can look the same, such as 0x07 and 0x87 with 8 colours. An empty
            // list must not be sent, as ESC[m means a full reset.
            if (!parameters.empty()) {
                out += "\x1b[";
                out += parameters;
                out += 'm';
            }
        } else {
            if (reset) {
                out += caps_.sgr0;
            }
            if (bold) {
                out += caps_.bold;
            }
            if (fg) {
                out += caps_.foreground[to.foreground];
            }
            if (bg) {
                out += caps_.background[to.background];
            }
        }
    }
    attribute_ = attribute;
}

// Writes one cell at the recorded cursor, which must be known and on the grid. A glyph may be
// several bytes long but still advances the cursor by one column.
void Painter::emit(const Cell& cell, std::string& out) {
    colours(cell.attribute, out);
    out += glyphBytes(charset_, cell.glyph);
    sentRow(row_)[column_] = pack(cell);
    // After the last column the cursor waits on it; where it goes next
    // differs between terminals, so it is moved explicitly.
    ++column_;
    if (column_ >= width_) {
        forgetCursor();
    }
}

namespace {

// About what painting `want` over `have` (null: unknown) costs, for choosing
// between moving rows and writing them.
size_t rowCost(const Cell* want, const uint32_t* have, int width, bool erase) {
    // An estimate, not a count: colour changes are left out. With no old row to compare, every
    // cell counts as changed.
    const auto differs = [&](int c) { return have == nullptr || pack(want[c]) != have[c]; };
    int blanks = width;
    while (blanks > 0 && want[blanks - 1].glyph == ' ' &&
           want[blanks - 1].attribute == want[width - 1].attribute) {
        --blanks;
    }
    // A short blank end, or one the terminal can't erase, is counted cell by cell like the rest,
    // as paintRow would write it.
    if (!erase || width - blanks < kEraseRun) {
        blanks = width;
    }
    size_t cost = 0;
    // Starts above the limit so that the first changed cell pays for a move.
    int gap = kRewriteGap + 1;
    for (int c = 0; c < blanks; ++c) {
        if (differs(c)) {
            // Each changed cell costs 1, plus 5 for a move or the few cells rewritten on the way.
            // Changes in columns 2, 3 and 6 cost 6, 1 and 3, so 10 in all.
            cost += 1 + static_cast<size_t>(gap > kRewriteGap ? 5 : gap);
            gap = 0;
        } else {
            ++gap;
        }
    }
    for (int c = blanks; c < width; ++c) {
        if (differs(c)) {
            // The blank end costs the same however many of its cells differ, because one erase
            // mends them together.
            return cost + 9;
        }
    }
    return cost;
}

}  // namespace

// Moves the contents of rows top to bottom by the given number of rows, up when it is negative,
// and appends the shortest sequence that does so. It appends nothing when the terminal has no way
// to do it. Rows outside the region end up where they were.
void Painter::appendShift(int top, int bottom, int by, std::string& out) const {
    const int k = by < 0 ? -by : by;
    const auto lines = [&](const TerminalString& many, const TerminalString& one, int n,
                           std::string& into) {
        // The counted form is preferred, except for a single row where the plain form exists. A
        // false result makes the caller drop the whole candidate.
        if (many.present() && !(n == 1 && one.present())) {
            many.append(into, n);
        } else if (one.present()) {
            for (int i = 0; i < n; ++i) {
                into += one.text;
            }
        } else {
            return false;
        }
        return true;
    };
    const auto home = [&](int row, std::string& into) {
        if (caps_.ansiCursor) {
            into += "\x1b[";
            if (row > 0) {
                appendNumber(row + 1, into);
            }
            into += 'H';
        } else {
            caps_.cup.append(into, row, 0);
        }
    };
    std::string best;
    bool found = false;
    const auto consider = [&](const std::string& candidate) {
        if (!found || candidate.size() < best.size()) {
            best = candidate;
            found = true;
        }
    };
    std::string s;
    // Lines deleted and inserted: the rows below the region stay put.
    if (bottom == height_ - 1) {
        // On 25 rows, moving rows 10 to 24 up by 2 deletes two lines at row 10; moving them down
        // by 2 inserts two there, and the last two rows fall off the screen.
        s.clear();
        home(top, s);
        if (lines(by < 0 ? caps_.dl : caps_.il, by < 0 ? caps_.dl1 : caps_.il1, k, s)) {
            consider(s);
        }
    } else {
        s.clear();
        // Moving rows 5 to 14 up by 3 deletes three lines at row 5 and inserts three at row 12,
        // which pushes the rows below back into place. The deletion comes first, since inserting
        // first would push the screen's last rows off for good.
        const int first = by < 0 ? top : bottom - k + 1;
        const int second = by < 0 ? bottom - k + 1 : top;
        home(first, s);
        if (lines(caps_.dl, caps_.dl1, k, s)) {
            home(second, s);
            if (lines(caps_.il, caps_.il1, k, s)) {
                consider(s);
            }
        }
    }
    // A scrolling region, scrolled, then the whole screen again.
    if (caps_.csr.present() && (top > 0 || bottom < height_ - 1)) {
        s.clear();
        caps_.csr.append(s, top, bottom);
        // Index scrolls only from the bottom margin and reverse index only from the top one, so
        // the cursor has to be put there first.
        home(by < 0 ? bottom : top, s);
        if (lines(by < 0 ? caps_.indn : caps_.rin, by < 0 ? caps_.ind : caps_.ri, k, s)) {
            // Without this, later scrolling would stay confined to the region.
            caps_.csr.append(s, 0, height_ - 1);
            consider(s);
        }
    }
    if (found) {
        out += best;
    }
}

// A dry run of the same code that sends the move, so the price is its exact length in bytes.
size_t Painter::shiftCost(int top, int bottom, int by) const {
    std::string s;
    appendShift(top, bottom, by, s);
    return s.empty() ? kNever : s.size();
}

// Sends the move and repeats it on sent_. The caller must have found that the terminal can do it:
// otherwise nothing is sent, yet the record still changes.
void Painter::shiftRows(int top, int bottom, int by, std::string& out) {
    appendShift(top, bottom, by, out);
    const size_t w = static_cast<size_t>(width_);
    const int k = by < 0 ? -by : by;
    if (by < 0) {
        // Goes from the top so that each row is read before it is overwritten. Moving rows 10 to
        // 14 up by 2 copies 12, 13 and 14 to 10, 11 and 12, and leaves 13 and 14 unknown.
        for (int r = top; r <= bottom - k; ++r) {
            std::copy(sentRow(r + k), sentRow(r + k) + w, sentRow(r));
        }
        for (int r = bottom - k + 1; r <= bottom; ++r) {
            std::fill(sentRow(r), sentRow(r) + w, kUnknown);
        }
    } else {
        // Downwards the order is reversed for the same reason.
        for (int r = bottom; r >= top + k; --r) {
            std::copy(sentRow(r - k), sentRow(r - k) + w, sentRow(r));
        }
        for (int r = top; r < top + k; ++r) {
            std::fill(sentRow(r), sentRow(r) + w, kUnknown);
        }
    }
    // The region and the moves leave the cursor where each terminal likes;
    // the inserted rows show colours of their own choosing.
    forgetCursor();
}

void Painter::moveRows(const std::vector<Cell>& grid, std::string& out) {
    const int h = height_;
    const int w = width_;
    if (h < 2 || w < 1) {
        return;
    }
    const bool lines =
        (caps_.il.present() || caps_.il1.present()) && (caps_.dl.present() || caps_.dl1.present());
    const bool region = caps_.csr.present() && (caps_.indn.present() || caps_.ind.present()) &&
                        (caps_.rin.present() || caps_.ri.present());
    if (!lines && !region) {
        return;
    }
    const bool erase = erasesRight() && caps_.el.present();
    const auto want = [&](int row) { return &grid[static_cast<size_t>(row * w)]; };
    const auto equal = [&](int newRow, int oldRow) {
        const Cell* cells = want(newRow);
        const uint32_t* have = sentRow(oldRow);
        for (int c = 0; c < w; ++c) {
            if (pack(cells[c]) != have[c]) {
                return false;
            }
        }
        return true;
    };
    // Most waits move nothing: that is found in one pass.
    std::vector<char> inPlace(static_cast<size_t>(h));
    bool moved = false;
    for (int r = 0; r < h; ++r) {
        inPlace[static_cast<size_t>(r)] = equal(r, r);
        moved = moved || !inPlace[static_cast<size_t>(r)];
    }
    if (!moved) {
        return;
    }
    std::vector<uint64_t> wanted(static_cast<size_t>(h));
    std::vector<uint64_t> had(static_cast<size_t>(h));
    std::vector<char> known(static_cast<size_t>(h));
    std::vector<char> blank(static_cast<size_t>(h));
    std::vector<uint32_t> packed(static_cast<size_t>(w));
    for (int r = 0; r < h; ++r) {
        const Cell* cells = want(r);
        bool empty = true;
        for (int c = 0; c < w; ++c) {
            packed[static_cast<size_t>(c)] = pack(cells[c]);
            empty = empty && cells[c] == cells[0] && cells[c].glyph == ' ';
        }
        wanted[static_cast<size_t>(r)] = rowHash(packed.data(), w);
        blank[static_cast<size_t>(r)] = empty;
        const uint32_t* have = sentRow(r);
        bool all = true;
        for (int c = 0; c < w && all; ++c) {
            all = have[c] != kUnknown;
        }
        known[static_cast<size_t>(r)] = all;
        had[static_cast<size_t>(r)] = all ? rowHash(have, w) : 0;
    }
    const auto identical = [&](int newRow, int oldRow) {
        return known[static_cast<size_t>(oldRow)] &&
               had[static_cast<size_t>(oldRow)] == wanted[static_cast<size_t>(newRow)] &&
               equal(newRow, oldRow);
    };
    // Blank rows match each other everywhere; they are cheap to write anyway,
    // so only rows with something on them count as moved.
    const auto same = [&](int newRow, int oldRow) {
        if (newRow == oldRow) {
            return inPlace[static_cast<size_t>(newRow)] != 0;
        }
        return !blank[static_cast<size_t>(newRow)] && identical(newRow, oldRow);
    };
    // Every run of rows that reappears shifted (or in place), found along
    // the diagonals of old row against new row.
    struct Block {
        int to;
        int from;
        int length;
        size_t weight;  // what writing its rows afresh would cost
    };
    std::vector<Block> runs;
    const int farthest = std::min(h - 1, kMaxShift);
    for (int by = -farthest; by <= farthest; ++by) {
        int r = std::max(0, by);
        while (r < h && r - by < h) {
            if (!same(r, r - by)) {
                ++r;
                continue;
            }
            Block block{r, r - by, 0, 0};
            while (r < h && r - by < h && same(r, r - by)) {
                if (!blank[static_cast<size_t>(r)]) {
                    block.weight += rowCost(want(r), nullptr, w, erase);
                }
                ++block.length;
                ++r;
            }
            // A few changed rows between two runs of one shift move with
            // them, and are mended after.
            const bool joins = !runs.empty() && runs.back().to - runs.back().from == by &&
                               block.to - (runs.back().to + runs.back().length) <= kJoinGap;
            if (joins) {
                runs.back().weight += block.weight;
                runs.back().length = block.to + block.length - runs.back().to;
            } else if (block.weight > 0) {
                runs.push_back(block);
            }
        }
    }
    // The heaviest first, each kept when it keeps the order of those kept
    // (then moving one never disturbs another).
    std::sort(runs.begin(), runs.end(),
              [](const Block& a, const Block& b) { return a.weight > b.weight; });
    std::vector<Block> kept;
    for (const Block& run : runs) {
        bool fits = true;
        for (const Block& other : kept) {
            const bool before =
                run.to + run.length <= other.to && run.from + run.length <= other.from;
            const bool after =
                run.to >= other.to + other.length && run.from >= other.from + other.length;
            fits = fits && (before || after);
        }
        if (fits) {
            kept.push_back(run);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Block& a, const Block& b) { return a.to < b.to; });
    // Rows moving up go first from the top down, then rows moving down from
    // the bottom up; each only when it is shorter than writing the rows.
    const auto place = [&](const Block& block) {
        const int by = block.to - block.from;
        const int top = std::min(block.to, block.from);
        const int bottom = std::max(block.to, block.from) + block.length - 1;
        size_t without = 0;
        size_t with = shiftCost(top, bottom, by);
        for (int r = top; r <= bottom && with != kNever; ++r) {
            without += rowCost(want(r), sentRow(r), w, erase);
            const int source = r - by;
            with += rowCost(want(r), source >= top && source <= bottom ? sentRow(source) : nullptr,
                            w, erase);
        }
        if (with != kNever && with < without) {
            shiftRows(top, bottom, by, out);
        }
    };
    for (const Block& block : kept) {
        if (block.to < block.from) {
            place(block);
        }
    }
    for (auto block = kept.rbegin(); block != kept.rend(); ++block) {
        if (block->to > block->from) {
            place(*block);
        }
    }
}

void Painter::eraseBelow(const std::vector<Cell>& grid, std::string& out) {
    if (!erasesRight() || !caps_.ed.present() || grid.empty()) {
        return;
    }
    // Looks for the stretch of blanks in one colour that reaches the end of the grid. If the last
    // cell isn't blank the stretch is empty, no rows are counted and nothing is sent.
    const Cell last = grid.back();
    size_t first = grid.size();
    while (first > 0 && grid[first - 1].glyph == ' ' && grid[first - 1] == last) {
        --first;
    }
    // Worth it once it spares two rows their own erase.
    const size_t w = static_cast<size_t>(width_);
    int rows = 0;
    for (size_t row = first / w; row < static_cast<size_t>(height_); ++row) {
        // The first row may be only partly in the stretch: with a width of 80 and first at 410,
        // counting starts at row 5, column 10. One differing cell is enough to count a row.
        for (size_t c = std::max(first, row * w); c < (row + 1) * w; ++c) {
            if (sent_[c] != pack(last)) {
                ++rows;
                break;
            }
        }
    }
    if (rows < 2) {
        return;
    }
    // The erase runs from the cursor to the end of the screen in the current colours, so both must
    // be set before it.
    moveTo(static_cast<int>(first / w), static_cast<int>(first % w), out);
    colours(last.attribute, out);
    out += caps_.ed.text;
    std::fill(sent_.begin() + static_cast<std::ptrdiff_t>(first), sent_.end(), pack(last));
}

void Painter::paintRow(const Cell* want, int row, std::string& out) {
    // Points into sent_, the same cells emit updates, so later comparisons in this row see what
    // has just been written.
    uint32_t* have = sentRow(row);
    int last = width_ - 1;
    while (last >= 0 && pack(want[last]) == have[last]) {
        --last;
    }
    if (last < 0) {
        return;
    }
    const bool canErase = erasesRight() && caps_.el.present();
    // A run of blanks in one colour up to the end of the row is erased.
    int blanks = width_;
    while (blanks > 0 && want[blanks - 1].glyph == ' ' &&
           want[blanks - 1].attribute == want[width_ - 1].attribute) {
        --blanks;
    }
    // The erase is used only when something in the blank end differs; otherwise the loop stops
    // after the last changed cell.
    const bool erase = canErase && width_ - blanks >= kEraseRun && last >= blanks;
    const int end = erase ? blanks : last + 1;
    int column = 0;
    while (column < end) {
        if (pack(want[column]) == have[column]) {
            ++column;
            continue;
        }
        // Steps over unchanged cells, or writes a few of them again when
        // that is shorter than a move.
        if (row_ == row && column_ >= 0 && column > column_ && column - column_ <= kRewriteGap) {
            bool same = true;
            // A differing colour among the skipped cells would add colour sequences, so then the
            // cursor is moved instead.
            for (int c = column_; c < column; ++c) {
                same = same && want[c].attribute == attribute_;
            }
            if (same) {
                while (column_ < column) {
                    emit(want[column_], out);
                }
            }
        }
        // A run of one cell: repeated, or erased when it is blank.
        int run = 1;
        while (column + run < end && want[column + run] == want[column]) {
            ++run;
        }
        if (run >= kRepeatRun) {
            const std::string& glyph = glyphBytes(charset_, want[column].glyph);
            // Only a single printable ASCII byte is repeated; glyphs sent as several bytes are
            // written out.
            const bool plain = glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7f;
            const size_t written = glyph.size() * static_cast<size_t>(run);
            size_t repeat = kNever;
            if (plain && caps_.rep.present()) {
                // The numbered form repeats a glyph already written, hence the extra byte; the
                // other takes the character as a parameter.
                repeat = caps_.rep.numbered ? 1 + caps_.rep.length(run)
                                            : caps_.rep.length(glyph[0], run);
            }
            size_t erased = kNever;
            if (want[column].glyph == ' ' && canErase && caps_.ech.present()) {
                // Erasing leaves the cursor at the start of the run, so about 4 bytes are added
                // for the move when more follows. Ten blanks with a five-byte erase cost 9 against
                // 10 and are erased.
                erased = caps_.ech.length(run) + (column + run < end ? 4 : 0);
            }
            if (repeat < written && repeat <= erased) {
                moveTo(row, column, out);
                colours(want[column].attribute, out);
                if (caps_.rep.numbered) {
                    out += glyph;
                    caps_.rep.append(out, run);
                } else {
                    caps_.rep.append(out, glyph[0], run);
                }
                std::fill(have + column, have + column + run, pack(want[column]));
                column += run;
                // The repeat moves the terminal's cursor past the run, and the record follows
                // without a move being sent.
                column_ = column;
                if (column_ >= width_) {
                    forgetCursor();
                }
                continue;
            }
            if (erased < written) {
                moveTo(row, column, out);
                colours(want[column].attribute, out);
                caps_.ech.append(out, run);
                std::fill(have + column, have + column + run, pack(want[column]));
                // Only the loop's column advances: column_ stays at the start of the run, where
                // the terminal's cursor still is.
                column += run;
                continue;
            }
        }
        moveTo(row, column, out);
        emit(want[column], out);
        ++column;
    }
    if (erase) {
        // Blanks at the start of the erased end that are already right are stepped over.
        int first = blanks;
        while (first < width_ && pack(want[first]) == have[first]) {
            ++first;
        }
        if (first < width_) {
            moveTo(row, first, out);
            colours(want[first].attribute, out);
            out += caps_.el.text;
            for (int c = first; c < width_; ++c) {
                have[c] = pack(want[c]);
            }
        }
    }
}

// The grid must hold exactly width_ times height_ cells, since rows are taken from it by position.
// Moving comes first because it needs the old rows still in place to recognise them.
void Painter::paint(const std::vector<Cell>& grid, int cursorRow, int cursorColumn, int attribute,
                    std::string& out) {
    moveRows(grid, out);
    eraseBelow(grid, out);
    for (int row = 0; row < height_; ++row) {
        paintRow(&grid[static_cast<size_t>(row) * static_cast<size_t>(width_)], row, out);
    }
    // Writing cells moves the cursor and changes the colours, so both are set last. If nothing
    // differs, the whole paint appends nothing.
    moveTo(cursorRow, cursorColumn, out);
    colours(attribute, out);
}
