// The painter writes only what differs from what the terminal was sent.
#include "console/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/terminalcaps.h"
#include "support/replayterminal.h"

#ifdef MURK_HAVE_VTERM
#include <vterm.h>

#include <iostream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#endif

namespace {

// Checks the bytes a Painter produces in two ways: against exact escape sequences for small
// hand-written grids, and by feeding them to an emulated terminal and comparing its cells, cursor
// and colours. Each painter is first given its size and usually told that the screen was cleared
// to an attribute. Every paint is then measured against what the painter recorded before, so the
// order of calls on one painter decides what is expected. The random test draws pairs of frames
// and replays them on several kinds of terminal; where libvterm is available, frames captured from
// a scripted game go through it too.
std::vector<Cell> grid(const std::vector<std::string>& rows, int attribute = 7) {
    std::vector<Cell> cells;
    for (const std::string& row : rows) {
        for (char c : row) {
            cells.push_back(
                Cell{static_cast<unsigned char>(c), static_cast<unsigned char>(attribute)});
        }
    }
    return cells;
}

// Three rows of ten, the size the table test gives its painter. A grid must supply width times
// height cells in row order, as it carries no size of its own.
const std::vector<std::string> kBlank = {"          ", "          ", "          "};

TEST(Painter, WritesOnlyTheDifference) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int row;
        int column;
        std::string expected;
    };
    // Cursor arguments count from 0 and the terminal from 1, so row 2, column 4 is "\x1b[3;5H". In
    // the long gap, writing 'a' leaves the cursor in column 1 and 'b' belongs in column 9, hence a
    // step of 8. Where the last glyph already leaves the cursor at the requested place, as with
    // "abc" ending at column 5, no closing move is expected.
    const Case cases[] = {
        {"an unchanged frame writes nothing", kBlank, 0, 0, ""},
        {"only the cursor moved", kBlank, 2, 4, "\x1b[3;5H"},
        {"one changed cell: one move and its glyph",
         {"          ", "   x      ", "          "},
         0,
         0,
         "\x1b[2;4Hx\x1b[H"},
        {"a run is written in one go",
         {"          ", "  abc     ", "          "},
         1,
         5,
         "\x1b[2;3Habc"},
        {"a short gap is written again rather than moved over",
         {" a  b     ", "          ", "          "},
         0,
         5,
         " a  b"},
        {"a long gap is stepped over",
         {"a        b", "          ", "          "},
         1,
         0,
         "a\x1b[8Cb\x1b[2H"},
        {"a changed cell in the last column",
         {"          ", "         z", "          "},
         2,
         0,
         "\x1b[2;10Hz\x1b[3H"},
    };
    for (const Case& c : cases) {
        // A new painter for each case, as the expected bytes assume a cleared screen with the
        // cursor at the top left and attribute 7 in force.
        Painter painter;
        painter.resize(10, 3);
        painter.assumeCleared(7);
        std::string out;
        painter.paint(grid(c.rows), c.row, c.column, 7, out);
        EXPECT_EQ(out, c.expected) << c.what;
        // Nothing ever scrolls or clears the terminal.
        EXPECT_EQ(out.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << c.what;
        // Painting the same frame again writes nothing.
        std::string again;
        // Cursor and attribute have to be repeated as well as the cells: a different position
        // alone would produce a move, as the second case shows.
        painter.paint(grid(c.rows), c.row, c.column, 7, again);
        EXPECT_EQ(again, "") << c.what;
    }
}

// The low four bits of an attribute are the foreground, the high four the background. 0x1E is
// foreground 14 and background 1, sent as 93 and 44; 0x1A keeps background 1, so only 92 follows.
// The closing 37;40 puts attribute 7, the one passed to paint, back in force after the cursor
// move.
TEST(Painter, AChangedRunWritesItsColoursOnce) {
    Painter painter;
    painter.resize(8, 2);
    painter.assumeCleared(7);
    std::vector<Cell> cells = grid({"        ", "        "});
    for (int x = 2; x < 6; ++x) {
        cells[static_cast<size_t>(x)] = Cell{'#', 0x1E};
    }
    cells[6] = Cell{'!', 0x1A};  // the foreground only changes
    std::string out;
    painter.paint(cells, 1, 0, 7, out);
    // The two blanks before the run are shorter written again than moved over.
    EXPECT_EQ(out, "  \x1b[93;44m####\x1b[92m!\x1b[2H\x1b[37;40m");
}

TEST(Painter, BlanksToTheEndOfARowAreErasedInTheirColours) {
    Painter painter;
    painter.resize(10, 1);
    painter.assumeCleared(7);
    std::string out;
    // The row is filled first so that the blanks of the next frame differ from what is shown; on a
    // cleared row they would need no output.
    painter.paint(grid({"abcdefghij"}), 0, 0, 7, out);
    out.clear();
    std::vector<Cell> cells = grid({"ab        "});
    // Columns 2 to 9 turn blank. Erasing to the end of the line does not move the cursor, so it
    // already stands at the requested column 2 and nothing follows the erase.
    painter.paint(cells, 0, 2, 7, out);
    EXPECT_EQ(out, "\x1b[2C\x1b[K");
}

TEST(Painter, AfterForgettingEveryCellIsWritten) {
    Painter painter;
    painter.resize(3, 2);
    painter.assumeCleared(7);
    std::string out;
    const std::vector<Cell> cells = grid({"ab ", "  c"});
    painter.paint(cells, 0, 0, 7, out);
    // Drops the record of cells, cursor and colours together. Without this call the second paint
    // of the same frame would be empty; with it even the blanks are sent, and the output has to
    // open with a position and a full colour setting.
    painter.forget();
    out.clear();
    painter.paint(cells, 0, 0, 7, out);
    // Colours first, as nothing is known of them, then every cell of both rows.
    EXPECT_EQ(out, "\x1b[H\x1b[37;40mab \x1b[2H  c\x1b[H");
}

// A row of ten different glyphs, different for each `seed`, so that no row
// is cheap to write again and none repeats another.
std::string distinct(int seed) {
    std::string row;
    for (int c = 0; c < 10; ++c) {
        // Seed 0 gives ABCDEFGHIJ, seed 1 DEFGHIJKLM, and seed 9 wraps round to BCDEFGHIJK. As 3
        // and 26 share no factor, two seeds less than 26 apart differ in every column, so a moved
        // row cannot match its old place by chance.
        row += static_cast<char>('A' + (seed * 3 + c) % 26);
    }
    return row;
}

// Uses a non-fatal expectation because the fatal kind needs a function returning void. A missing
// entry is therefore reported under the terminal's name and the caller still gets a usable value.
TerminalCaps capsOf(const char* term) {
    TerminalCaps caps = xtermLikeCaps();
    EXPECT_TRUE(readTerminalCaps(term, caps)) << term;
    return caps;
}

// Differs from the xterm-like set in one flag, so a changed result can only come from
// background-colour erase.
TerminalCaps withoutBackgroundErase() {
    TerminalCaps caps = xtermLikeCaps();
    caps.backgroundColourErase = false;
    return caps;
}

// Each case paints `before`, then `after` with the cursor at the top left:
// the second paint must be exactly `expected`.
struct MoveCase {
    const char* what;
    TerminalCaps caps;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string expected;
};

void paintCases(const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
        Painter painter(c.caps);
        // The size comes from `before` alone: it needs at least one row, its rows must be equally
        // long, and `after` must have the same shape.
        painter.resize(static_cast<int>(c.before[0].size()), static_cast<int>(c.before.size()));
        painter.assumeCleared(7);
        std::string out;
        // Leaves the cursor at the top left with attribute 7, the state each expected string
        // starts from. Its own output is discarded, so only the bytes of the change are compared.
        painter.paint(grid(c.before), 0, 0, 7, out);
        out.clear();
        painter.paint(grid(c.after), 0, 0, 7, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(Painter, MovedRowsAreMovedOnTheTerminal) {
    const std::vector<std::string> rows = {distinct(0), distinct(1), distinct(2),
                                           distinct(3), distinct(4), distinct(5)};
    // Eight rows leave room for a block of six that moves and two rows below it that must stay
    // where they are.
    const std::vector<std::string> eight = {distinct(0), distinct(1), distinct(2), distinct(3),
                                            distinct(4), distinct(5), distinct(6), distinct(7)};
    paintCases({
        {"text scrolled up two rows: two lines deleted at the top, the new rows written",
         xtermLikeCaps(),
         rows,
         {rows[2], rows[3], rows[4], rows[5], distinct(8), distinct(9)},
         "\x1b[H\x1b[2M\x1b[5H" + distinct(8) + "\x1b[6H" + distinct(9) + "\x1b[H"},
        {"rows pushed down inside the screen: a line deleted below them, one inserted above",
         xtermLikeCaps(),
         rows,
         {rows[0], distinct(8), rows[1], rows[2], rows[3], rows[5]},
         "\x1b[5H\x1b[M\x1b[2H\x1b[L\x1b[2H" + distinct(8) + "\x1b[H"},
        {"rows moved up above rows that stay: deleted at the top, inserted below the region",
         xtermLikeCaps(),
         eight,
         {eight[1], eight[2], eight[3], eight[4], eight[5], distinct(9), eight[6], eight[7]},
         "\x1b[H\x1b[M\x1b[6H\x1b[L\x1b[6H" + distinct(9) + "\x1b[H"},
        {"without insert and delete line, a scrolling region scrolled by a line feed",
         capsOf("vt100"),
         eight,
         {eight[1], eight[2], eight[3], eight[4], eight[5], distinct(9), eight[6], eight[7]},
         "\x1b[1;6r\x1b[6H\n\x1b[1;8r\x1b[6H" + distinct(9) + "\x1b[H"},
        {"one changed row is written, not moved",
         xtermLikeCaps(),
         rows,
         {rows[0], rows[1], distinct(9), rows[3], rows[4], rows[5]},
         "\x1b[3H" + distinct(9) + "\x1b[H"},
    });
}

TEST(Painter, BlanksAreErasedOrRepeatedWhereThatIsShorter) {
    const std::vector<std::string> full = {distinct(0), distinct(1), distinct(2), distinct(3)};
    const std::vector<std::string> emptied = {distinct(0), "          ", "          ",
                                              "          "};
    // Twenty columns, so that a gap of 16 fits between two glyphs kept at either end.
    const std::string wide = "abcdefghijklmnopqrst";
    // A repeat count excludes the glyph already written: a blank and "\x1b[9b" fill ten columns,
    // and '#' with "\x1b[6b" makes seven. Erasing 16 characters leaves the cursor in column 2,
    // just after "ab", so a carriage return brings it home in one byte where "\x1b[H" takes three.
    // Without background-colour erase, erased cells would not take the current background, so
    // those blanks have to be sent as glyphs.
    paintCases({
        {"rows emptied to the bottom: one erase to the end of the screen", xtermLikeCaps(), full,
         emptied, "\x1b[2H\x1b[J\x1b[H"},
        {"without background-colour erase the blanks are repeated", withoutBackgroundErase(), full,
         emptied, "\x1b[2H \x1b[9b\x1b[3H \x1b[9b\x1b[4H \x1b[9b\x1b[H"},
        {"without erase or repeat (screen) the blanks are written", capsOf("screen"), full, emptied,
         "\x1b[2H          \x1b[3H          \x1b[4H          \x1b[H"},
        {"a long gap of blanks is erased as characters, the two glyphs before it written again",
         capsOf("linux"),
         {wide},
         {"ab                st"},
         "ab\x1b[16X\r"},
        {"a run of one glyph is repeated",
         xtermLikeCaps(),
         {distinct(0)},
         {distinct(0).substr(0, 1) + "#######" + distinct(0).substr(8)},
         "A#\x1b[6b\r"},
        {"without repeat the run is written",
         capsOf("screen"),
         {distinct(0)},
         {distinct(0).substr(0, 1) + "#######" + distinct(0).substr(8)},
         "A#######\r"},
    });
}

TEST(Painter, EightColoursShowBrightForegroundsBold) {
    struct Case {
        const char* term;
        std::string expected;
    };
    // Bright yellow on blue, light grey on black, light grey on bright blue:
    // with eight colours the bright foreground is bold, which only a reset
    // takes away, and the bright background is plain blue.
    const Case cases[] = {
        {"linux", "\x1b[1;33;44ma\x1b[0;37;40mb\x1b[44mc\x1b[H\x1b[40m"},
        {"xterm-256color", "\x1b[93;44ma\x1b[37;40mb\x1b[104mc\x1b[H\x1b[40m"},
    };
    for (const Case& c : cases) {
        Painter painter(capsOf(c.term));
        painter.resize(3, 1);
        painter.assumeCleared(7);
        // 0x97 has the same foreground 7 as the cell before it, so only its background 9 is sent:
        // 44 with eight colours, 104 with sixteen. The final 40 returns to the background of
        // attribute 7.
        std::vector<Cell> cells = {Cell{'a', 0x1E}, Cell{'b', 0x07}, Cell{'c', 0x97}};
        std::string out;
        painter.paint(cells, 0, 0, 7, out);
        EXPECT_EQ(out, c.expected) << c.term;
    }
}

TEST(Painter, WithoutBackgroundEraseAClearedScreenIsWrittenWhole) {
    // The clear before the first frame showed the terminal's own colours.
    Painter painter(withoutBackgroundErase());
    painter.resize(4, 2);
    // Cursor and colours still count as known here, so the expected output opens with glyphs and
    // no escape sequence. Only the blanks are not relied on, and all eight cells are sent.
    painter.assumeCleared(7);
    std::string out;
    painter.paint(grid({"    ", "  x "}), 0, 0, 7, out);
    EXPECT_EQ(out, "    \x1b[2H  x \x1b[H");
}

// What a terminal of each kind may be sent, as its terminfo entry describes
// it, beside the capabilities the painter works with.
struct Kind {
    // Appears in failure messages, the only way to tell which terminal a random pair was painted
    // for.
    const char* name;
    // What the painter believes it may send. It has to agree with `features`, which governs what
    // the replay does with the bytes; a mismatch would fail frames that the painter handled
    // correctly.
    TerminalCaps caps;
    ReplayTerminal::Features features;
};

std::vector<Kind> kinds() {
    std::vector<Kind> all;
    all.push_back({"xterm-like", xtermLikeCaps(), {}});
    Kind noErase{"xterm-like without background-colour erase", xtermLikeCaps(), {}};
    // Cleared on both sides: in the painter's capabilities so that it avoids relying on erased
    // colours, and in the replay so that a wrongly used erase shows.
    noErase.caps.backgroundColourErase = false;
    noErase.features.backgroundColourErase = false;
    all.push_back(noErase);
    // From the entries Debian ships (infocmp): screen has neither
    // background-colour erase, nor repeat, nor erase characters; linux
    // lacks repeat and scrolling by n; vt100 has no colours and no
    // insert or delete line.
    const struct {
        const char* name;
        ReplayTerminal::Features features;
    } entries[] = {
        {"screen", {false, 8, false, false, true, true, true}},
        {"linux", {true, 8, false, true, false, true, true}},
        {"vt100", {false, 0, false, false, false, false, true}},
    };
    for (const auto& entry : entries) {
        Kind kind{entry.name, xtermLikeCaps(), entry.features};
        // Added only when the entry was read. Otherwise the painter would work with the xterm-like
        // capabilities it started from while the replay followed the narrower features, and the
        // failures would be misleading.
        if (readTerminalCaps(entry.name, kind.caps)) {
            all.push_back(kind);
        } else {
            ADD_FAILURE() << "no terminfo entry for " << entry.name;
        }
    }
    return all;
}

// Builds exactly width times height cells, row by row, from a palette that must hold at least four
// attributes. A row is blank in one colour, mixed throughout, or mixed up to the middle and blank
// after it. The draws come from the caller's generator, so adding or reordering one changes all
// the frames that follow.
std::vector<Cell> randomFrame(std::mt19937& random, int width, int height,
                              const std::vector<unsigned char>& palette) {
    // The blank is listed twice, giving one draw in four. 0xB2 and 0x02 lie outside printable
    // ASCII: their UTF-8 form has several bytes but fills one cell, which catches a cursor counted
    // in bytes.
    const unsigned char glyphs[] = {'a', 'b', 'x', ' ', ' ', '#', 0xB2, 0x02};
    // `n` must be above zero, as it is the divisor. The remainder is taken directly because the
    // standard fixes the output of mt19937 but not that of its distributions, so a failing pair
    // can be repeated with another library.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Cell> cells;
    for (int r = 0; r < height; ++r) {
        const unsigned char attribute = palette[static_cast<size_t>(pick(4))];
        const int kind = pick(3);
        int c = 0;
        while (c < width) {
            Cell cell{' ', attribute};
            if (kind > 0) {
                cell.glyph = glyphs[pick(8)];
                if (pick(4) == 0) {
                    cell.attribute = palette[static_cast<size_t>(pick(4))];
                }
            }
            // Runs of one cell, and text that stops short of the margin.
            const int run = kind == 2 && c > width / 2 ? width - c : 1 + pick(pick(3) == 0 ? 8 : 2);
            // Stopping at `width` cuts off a run that would spill into the next row. The middle is
            // tested again for each cell: in a half-blank row of width 12, a run of 8 starting at
            // column 5 fills columns 5 and 6 and turns blank from column 7.
            for (int i = 0; i < run && c < width; ++i, ++c) {
                cells.push_back(kind == 2 && c > width / 2 ? Cell{' ', attribute} : cell);
            }
        }
    }
    return cells;
}

// The second frame of a pair: the first with rows moved, rows added, cells
// changed, or the bottom emptied.
std::vector<Cell> changedFrame(std::mt19937& random, const std::vector<Cell>& before, int width,
                               int height, const std::vector<unsigned char>& palette) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Cell> after = before;
    // Drawn whole at the start, whichever steps follow; it supplies the uncovered rows, the single
    // changed cells and the complete replacement.
    const std::vector<Cell> fresh = randomFrame(random, width, height, palette);
    const size_t w = static_cast<size_t>(width);
    // One to three changes are stacked on each other, so a block can move and then have cells
    // altered or its end blanked.
    for (int step = 0, steps = 1 + pick(3); step < steps; ++step) {
        switch (pick(5)) {
            case 0:
            case 1: {  // a block of rows moved up or down, new rows where it was
                const int top = pick(height);
                // At least one row and at most the rest of the screen: pick(height - top) reaches
                // height - top - 1, which gives the last row.
                const int bottom = top + pick(height - top);
                // Half the moves are short, from -3 to 3, and the rest reach up to the full height
                // either way. Zero leaves the block as it is, and a distance of at least the
                // block's size replaces all of it with new rows.
                const int by = pick(2) == 0 ? pick(7) - 3 : pick(2 * height + 1) - height;
                // Rows are read from `after` and written to this copy. In place, a downward move
                // would read rows already overwritten. With top 1, bottom 4 and a move of 2, rows
                // 3 and 4 receive rows 1 and 2, while rows 1 and 2 have sources outside the block
                // and come from `fresh`.
                std::vector<Cell> moved = after;
                for (int r = top; r <= bottom; ++r) {
                    const int source = r - by;
                    const std::vector<Cell>& from =
                        source >= top && source <= bottom ? after : fresh;
                    const int row = source >= top && source <= bottom ? source : r;
                    std::copy_n(
                        from.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * w),
                        width,
                        moved.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * w));
                }
                after = moved;
                break;
            }
            case 2:  // a few cells
                // Counts down to zero inclusive, so one to six cells are replaced. Source and
                // target are drawn separately, and a cell may receive what it already held.
                for (int n = pick(6); n >= 0; --n) {
                    after[static_cast<size_t>(pick(width * height))] =
                        fresh[static_cast<size_t>(pick(width * height))];
                }
                break;
            case 3: {  // everything from a cell on blank in one colour
                const Cell blank{' ', palette[static_cast<size_t>(pick(4))]};
                // The start is at most the last cell, so at least one is blanked. It can fall
                // inside a row, which mixes an erase to the end of a line with an erase of the
                // rows below.
                std::fill(after.begin() + pick(width * height), after.end(), blank);
                break;
            }
            default:
                after = fresh;
        }
    }
    return after;
}

// Each round sends two frames through one painter and one replayed terminal, and checks cells,
// cursor and colours after each. The first covers painting from the starting state, the second
// painting a difference.
TEST(Painter, RandomPairsOfFramesReplayExactly) {
    std::mt19937 random(20261224);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<Kind> all = kinds();
    for (int n = 0; n < 4000; ++n) {
        const Kind& kind = all[static_cast<size_t>(n) % all.size()];
        const bool large = n % 25 == 0;
        const int width = large ? 80 : 1 + pick(n % 2 == 0 ? 12 : 40);
        // Sizes go down to a single cell, where every write is already in the last column and in
        // the last row.
        const int height = large ? 30 : 1 + pick(10);
        std::vector<unsigned char> palette;
        for (int i = 0; i < 4; ++i) {
            // The first entry is the attribute 7 that the cleared screen starts with, so some
            // cells can already match it. The others span all 256 values, bright backgrounds
            // included, and may repeat.
            palette.push_back(static_cast<unsigned char>(i == 0 ? 7 : pick(256)));
        }
        Painter painter(kind.caps);
        painter.resize(width, height);
        ReplayTerminal terminal(width, height, kind.features);
        if (pick(2) == 0) {
            // As the session starts: the normal colours, then a clear.
            terminal.clear(7, 0);
            painter.assumeCleared(7);
        } else {
            // Nothing known: whatever the terminal shows must be covered.
            for (int r = 0; r < height; ++r) {
                // 'Q' is not among the glyphs randomFrame draws, so a cell the painter failed to
                // write cannot pass for a correct one.
                terminal.feed("\x1b[" + std::to_string(r + 1) + "H" +
                              std::string(static_cast<size_t>(width), 'Q'));
            }
        }
        const std::vector<Cell> first = randomFrame(random, width, height, palette);
        const std::vector<Cell> second = changedFrame(random, first, width, height, palette);
        // Declared outside the loop because the closing repeat needs the cursor and attribute of
        // the second frame; other values would rightly produce output.
        int row = 0;
        int column = 0;
        int attribute = 7;
        for (const std::vector<Cell>* frame : {&first, &second}) {
            row = pick(height);
            column = pick(width);
            attribute = palette[static_cast<size_t>(pick(4))];
            std::string out;
            painter.paint(*frame, row, column, attribute, out);
            terminal.feed(out);
            // Checked before the cells, so that a fault in the replay is reported as such and not
            // as the wrong cells it may lead to.
            ASSERT_EQ(terminal.faults(), "") << kind.name << " pair " << n;
            for (int r = 0; r < height; ++r) {
                for (int c = 0; c < width; ++c) {
                    const Cell& cell = (*frame)[static_cast<size_t>(r * width + c)];
                    ASSERT_TRUE(showsAs(terminal.at(r, c), cell, kind.features.colours))
                        << kind.name << " pair " << n << " (" << width << "x" << height << ") cell "
                        << r << "," << c << " shows '" << terminal.at(r, c).glyph << "' "
                        << terminal.at(r, c).foreground << "/" << terminal.at(r, c).background
                        << " for glyph " << int(cell.glyph) << " attribute " << int(cell.attribute);
                }
            }
            ASSERT_EQ(terminal.row(), row) << kind.name << " pair " << n;
            ASSERT_EQ(terminal.column(), column) << kind.name << " pair " << n;
            // The colours left in force are the ones asked for.
            ReplayTerminal::Cell pen;
            // The current pen is put into a cell of its own so that showsAs can compare it by the
            // same rule for the number of colours as the painted cells.
            pen.glyph = "x";
            pen.foreground = terminal.foreground();
            pen.background = terminal.background();
            pen.bold = terminal.bold();
            ASSERT_TRUE(showsAs(pen, Cell{'x', static_cast<unsigned char>(attribute)},
                                kind.features.colours))
                << kind.name << " pair " << n;
        }
        // Once shown, the same frame costs nothing.
        std::string again;
        painter.paint(second, row, column, attribute, again);
        ASSERT_EQ(again, "") << kind.name << " pair " << n;
    }
}

#ifdef MURK_HAVE_VTERM
// A whole scripted game's waits, painted for xterm and for the linux console
// and replayed into libvterm, a terminal emulator written elsewhere: every
// cell shows the glyph and colours of the screen the game laid out.
struct GameFrame {
    // Together with the fields below, what one call to paint needs. The cells are in row order for
    // the size passed to scriptedGameFrames, and row and column count from 0.
    std::vector<Cell> cells;
    int row = 0;
    int column = 0;
    int attribute = 7;
};

// Runs a game against a modelled screen of the given size and takes a copy of the layout whenever
// a line is asked for, before the answer is given. The result holds one frame per wait at which a
// model was present, in the order of play.
std::vector<GameFrame> scriptedGameFrames(int width, int height) {
    // clang-format off
    const std::string keys =
        "\n" "n\n" "Ann\n" "5\n" "Bob\n" "1\n" "Cy\n" "6\n" "x\n"
        "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n"
        "R\n" "u\n" "u\n" "u\n" "u\n" "u\n" "u\n" "l\n" "l\n" "l\n" "l\n" "l\n" "l\n" "E\n"
        "R\n" "u\n" "u\n" "r\n" "r\n" "d\n" "l\n" "l\n" "l\n" "l\n" "l\n" "l\n" "E\n"
        "A\n" "1\n" "1\n" "1\n" "y\n" "\n" "A\n" "2\n" "2\n" "2\n" "y\n" "\n"
        "A\n" "3\n" "3\n" "3\n" "y\n" "\n" "\n";
    // clang-format on
    DataDir dir;
    std::vector<GameFrame> frames;
    // The buffer needs somewhere to write, but these bytes are not examined: the frames come from
    // the model, so the painter under test is fed cells and not its own output.
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(width, height);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    // The game's output through std::cout now reaches the local `screen`. The old buffer is kept
    // because it must be put back before `screen` is destroyed, or std::cout would point at a dead
    // object.
    std::streambuf* old = std::cout.rdbuf(&screen);
    size_t next = 0;
    // The callback holds references to `keys`, `next`, `frames` and `screen`, so the keyboard has
    // to be uninstalled before this function returns.
    LiveKeyboard keyboard([] { return std::string(); },
                          [&](const std::string&) {
                              if (const ScreenModel* model = screen.echoModel()) {
                                  GameFrame frame;
                                  model->layout(width, height, frame.cells, frame.row,
                                                frame.column);
                                  frame.attribute = model->attribute();
                                  frames.push_back(frame);
                              }
                              // Past the end of the script the answer is an empty string without a
                              // newline, which differs from the "\n" that stands for an empty line
                              // entered.
                              if (next >= keys.size()) {
                                  return std::string();
                              }
                              // Includes the newline in the line handed over. The script must end
                              // in one: otherwise find gives npos, adding 1 wraps to 0, and the
                              // script would start again from its beginning.
                              const size_t end = keys.find('\n', next) + 1;
                              std::string line = keys.substr(next, end - next);
                              next = end;
                              return line;
                          });
    keyboard.install();
    runGame(console, 12345);
    keyboard.uninstall();
    std::cout.rdbuf(old);
    return frames;
}

TEST(Painter, AWholeGameReplaysInLibvterm) {
    // Swaps the lowest and third bits, since the attribute has blue as 1 and red as 4 while
    // terminal colours have red as 1 and blue as 4. Index 6 becomes 3 and index 1 becomes 4; the
    // bright bit is ignored and added by the caller.
    const auto ansi = [](int index) {
        return ((index & 4) ? 1 : 0) + ((index & 2) ? 2 : 0) + ((index & 1) ? 4 : 0);
    };
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{100, 60}, Size{80, 30}}) {
        const std::vector<GameFrame> frames = scriptedGameFrames(size.width, size.height);
        // Guards against a game that stopped early, which would leave few frames to compare and
        // let the test pass with little checked.
        ASSERT_GT(frames.size(), 40u);
        for (const char* term : {"xterm-256color", "linux"}) {
            TerminalCaps caps;
            ASSERT_TRUE(readTerminalCaps(term, caps)) << term;
            Painter painter(caps);
            painter.resize(size.width, size.height);
            // Takes rows before columns, the reverse of the painter's resize.
            VTerm* vt = vterm_new(size.height, size.width);
            vterm_set_utf8(vt, 1);
            VTermScreen* vscreen = vterm_obtain_screen(vt);
            vterm_screen_reset(vscreen, 1);
            // As the session starts: the normal colours, then a clear.
            const std::string start = "\x1b[37;40m\x1b[H\x1b[2J";
            vterm_input_write(vt, start.data(), start.size());
            // Told only after the emulator has received the colours and the clear, so that the
            // painter's record matches the real screen before the first frame.
            painter.assumeCleared(7);
            size_t wait = 0;
            for (const GameFrame& frame : frames) {
                std::string out;
                painter.paint(frame.cells, frame.row, frame.column, frame.attribute, out);
                vterm_input_write(vt, out.data(), out.size());
                // Mismatches are counted over the whole frame and only the first is described, so
                // one bad frame yields one message and not thousands.
                int wrong = 0;
                std::string first;
                for (int r = 0; r < size.height; ++r) {
                    for (int c = 0; c < size.width; ++c) {
                        const Cell& cell = frame.cells[static_cast<size_t>(r * size.width + c)];
                        VTermScreenCell shown;
                        vterm_screen_get_cell(vscreen, VTermPos{r, c}, &shown);
                        // The glyph's code point, decoded from its UTF-8.
                        const std::string& utf8 = cp437Utf8(cell.glyph);
                        const unsigned char lead = static_cast<unsigned char>(utf8[0]);
                        // Keeps the payload bits of the first byte, for sequences of up to three
                        // bytes. For E2 96 88 that leaves 2; adding six bits from each following
                        // byte gives 0x96 and then 0x2588.
                        uint32_t glyph = utf8.size() == 1   ? lead
                                         : utf8.size() == 2 ? lead & 0x1Fu
                                                            : lead & 0x0Fu;
                        for (size_t i = 1; i < utf8.size(); ++i) {
                            glyph = (glyph << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
                        }
                        const bool blank = cell.glyph == ' ';
                        // libvterm reports an erased cell as 0 and a written blank as a space. The
                        // painter may use either, so both are accepted below.
                        const uint32_t expected = blank ? 0 : glyph;
                        const int fg = cell.attribute & 15;
                        const int bg = cell.attribute >> 4;
                        const int sixteen = caps.colours >= 16;
                        // For foreground 14, ansi gives 3: with sixteen colours the index is 11,
                        // with eight it stays 3 and the brightness is expected as bold. A bright
                        // background has no such substitute and falls back to the plain colour.
                        const int wantFg = ansi(fg) + (sixteen && (fg & 8) ? 8 : 0);
                        const int wantBg = ansi(bg) + (sixteen && (bg & 8) ? 8 : 0);
                        bool right =
                            (shown.chars[0] == expected || (blank && shown.chars[0] == ' ')) &&
                            VTERM_COLOR_IS_INDEXED(&shown.bg) && shown.bg.indexed.idx == wantBg;
                        // A blank shows no foreground, so its colour and boldness may be whatever
                        // was in force when it was written or erased.
                        if (!blank) {
                            right = right && VTERM_COLOR_IS_INDEXED(&shown.fg) &&
                                    shown.fg.indexed.idx == wantFg &&
                                    (shown.attrs.bold != 0) == (!sixteen && (fg & 8) != 0);
                        }
                        // The increment runs only for a wrong cell, as the left side is tested
                        // first, and the old value of zero marks the first one.
                        if (!right && wrong++ == 0) {
                            first = std::to_string(r) + "," + std::to_string(c) + " U+" +
                                    std::to_string(shown.chars[0]) + " for " +
                                    std::to_string(expected);
                        }
                    }
                }
                VTermPos cursor;
                vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
                // These checks are non-fatal, so later waits are still painted and the function
                // goes on to free the emulator.
                EXPECT_EQ(wrong, 0) << term << " " << size.width << "x" << size.height << " wait "
                                    << wait << ", first at " << first;
                EXPECT_EQ(cursor.row, frame.row) << term << " wait " << wait;
                EXPECT_EQ(cursor.col, frame.column) << term << " wait " << wait;
                ++wait;
            }
            vterm_free(vt);
        }
    }
}
#endif

}  // namespace
