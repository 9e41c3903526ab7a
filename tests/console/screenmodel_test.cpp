// The screen model laid out as a terminal shows the same bytes.
#include "console/screenmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Applies a script to a model: '\n' a line end, '#' a clear in attribute 7,
// '{' and '}' switch to attribute 0x1E and back to 7, '<' erases one echo
// cell, '~' echoes a '~'; any other byte is a glyph.
void apply(ScreenModel& model, const std::string& script) {
    // Cases that start with a run of plain bytes never call clear or setAttribute first, so they
    // also show what a fresh model does.
    for (char c : script) {
        switch (c) {
            case '\n':
                model.lineEnd();
                break;
            case '#':
                model.clear(7);
                break;
            case '{':
                model.setAttribute(0x1E);
                break;
            case '}':
                model.setAttribute(7);
                break;
            case '<':
                model.erase(1);
                break;
            case '~':
                // An echoed cell looks like any other on screen. It differs only in that erase may
                // take it back, which glyphs from put resist.
                model.echo('~');
                break;
            default:
                // The cast keeps a byte above 0x7F from turning negative where char is signed.
                model.put(static_cast<unsigned char>(c));
        }
    }
}

// The laid-out screen as rows of glyphs, attribute 0x1E cells in capitals
// shown as themselves and marked with '*' in a parallel row.
struct Shown {
    // One string per screen row, each exactly as wide as the layout, so trailing blanks count in
    // comparisons.
    std::vector<std::string> rows;
    std::vector<std::string> colours;
    // The cursor as layout reports it, counted from 0.
    int row;
    int column;
};

Shown show(const ScreenModel& model, int width, int height) {
    std::vector<Cell> grid;
    Shown shown;
    // Neither row nor column has a value until this call fills it. No scroll-back is passed, so
    // the view is the end of the text.
    model.layout(width, height, grid, shown.row, shown.column);
    for (int y = 0; y < height; ++y) {
        std::string glyphs;
        std::string colours;
        for (int x = 0; x < width; ++x) {
            // The grid runs row by row: at width 4, column 2 of row 1 is cell 1 * 4 + 2 = 6.
            const Cell& cell = grid[static_cast<size_t>(y * width + x)];
            glyphs += static_cast<char>(cell.glyph);
            // Attributes other than 0x1E all come out as '.', so a wrong one among them goes
            // unnoticed here.
            colours += cell.attribute == 0x1E ? '*' : '.';
        }
        shown.rows.push_back(glyphs);
        shown.colours.push_back(colours);
    }
    return shown;
}

TEST(ScreenModel, LaysOutAsATerminalShowsTheSameBytes) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> rows;  // a 4 x 3 terminal
        int row;
        int column;
    };
    // Rows beyond the third push the top ones out. The 14 glyphs a to n fill four rows at width 4,
    // so "abcd" is lost and the cursor stands after "mn" at row 2, column 2. After exactly four
    // glyphs the cursor stays at column 3, since the wrap waits for a fifth. In "ab~~<<<" two
    // erases use up the echo and the third changes nothing.
    const Case cases[] = {
        {"text and a line end", "ab\ncd", {"ab  ", "cd  ", "    "}, 1, 2},
        {"a full row waits at the margin", "abcd", {"abcd", "    ", "    "}, 0, 3},
        {"and wraps with the next glyph", "abcde", {"abcd", "e   ", "    "}, 1, 1},
        {"a full row then a line end takes one row", "abcd\nx", {"abcd", "x   ", "    "}, 1, 1},
        {"a line end on the bottom row scrolls", "a\nb\nc\n", {"b   ", "c   ", "    "}, 2, 0},
        {"wrapping on the bottom row scrolls", "a\nb\ncdefg", {"b   ", "cdef", "g   "}, 2, 1},
        {"a line longer than the screen shows its end",
         "abcdefghijklmn",
         {"efgh", "ijkl", "mn  "},
         2,
         2},
        {"the clear empties it", "abc\ndef#x", {"x   ", "    ", "    "}, 0, 1},
        {"an empty model", "", {"    ", "    ", "    "}, 0, 0},
        {"echo is erased, the game's text is not", "ab~~<<<", {"ab  ", "    ", "    "}, 0, 2},
        {"no echo erased across a line end", "~\n~<<", {"~   ", "    ", "    "}, 1, 0},
    };
    for (const Case& c : cases) {
        ScreenModel model;
        apply(model, c.script);
        const Shown shown = show(model, 4, 3);
        EXPECT_EQ(shown.rows, c.rows) << c.what;
        EXPECT_EQ(shown.row, c.row) << c.what;
        EXPECT_EQ(shown.column, c.column) << c.what;
    }
}

TEST(ScreenModel, EveryCellKeepsItsColoursAndBlanksTakeTheClearsColours) {
    ScreenModel model;
    // At width 3 the d wraps to a row of its own. The blanks after e keep the plain colours
    // although 0x1E is current when the script ends, so blanks do not follow setAttribute.
    apply(model, "a{bc}d\n{e");
    Shown shown = show(model, 3, 3);
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"abc", "d  ", "e  "}));
    EXPECT_EQ(shown.colours, (std::vector<std::string>{".**", "...", "*.."}));
    // After the clear no glyph is left, so all six cells are blanks and must carry its attribute.
    model.clear(0x1E);
    shown = show(model, 3, 2);
    EXPECT_EQ(shown.colours, (std::vector<std::string>{"***", "***"}));
}

TEST(ScreenModel, TheSameBytesLaidOutAgainOnAnotherSize) {
    ScreenModel model;
    apply(model, "abcdef\ngh");
    // One model serves all three sizes, so wrapping must happen in layout and leave no trace in
    // the stored lines. At width 6 the first line fills its row exactly and adds no empty one; at
    // width 2 there are four rows and the last two show.
    EXPECT_EQ(show(model, 3, 4).rows, (std::vector<std::string>{"abc", "def", "gh ", "   "}));
    EXPECT_EQ(show(model, 6, 2).rows, (std::vector<std::string>{"abcdef", "gh    "}));
    EXPECT_EQ(show(model, 2, 2).rows, (std::vector<std::string>{"ef", "gh"}));
}

TEST(ScreenModel, LaidOutRowsBackTheViewEndsAboveTheCursorsRow) {
    ScreenModel model;
    apply(model, "a\nbcdef\ng\nh");  // five rows at width 3
    EXPECT_EQ(model.rows(3), 5u);
    struct Case {
        size_t back;
        std::vector<std::string> rows;
        // Counted from the top of the view, so it may lie past the last visible row. With five
        // rows, height 2 and back 1, the view starts at row 5 - 2 - 1 = 2 and the cursor in row 4
        // is reported as 2.
        int cursorRow;
    };
    const Case cases[] = {
        {0, {"g  ", "h  "}, 1},
        {1, {"ef ", "g  "}, 2},
        {2, {"bcd", "ef "}, 3},  // a wrapped line is moved over a row at a time
        {3, {"a  ", "bcd"}, 4},
    };
    for (const Case& c : cases) {
        std::vector<Cell> grid;
        int row = 0;
        int column = 0;
        model.layout(3, 2, grid, row, column, c.back);
        std::vector<std::string> rows(2);
        for (size_t i = 0; i < grid.size(); ++i) {
            // Cells 0 to 2 go to the first row and 3 to 5 to the second.
            rows[i / 3] += static_cast<char>(grid[i].glyph);
        }
        EXPECT_EQ(rows, c.rows) << c.back;
        EXPECT_EQ(row, c.cursorRow) << c.back;
        EXPECT_EQ(column, 1) << c.back;
    }
}

TEST(ScreenModel, AnAbsurdTerminalIsLaidOutOnNoMoreCellsThanTheModelKeeps) {
    struct Case {
        int width, height;
        int clampedWidth, clampedHeight;
    };
    const int cap = static_cast<int>(ScreenModel::kMaxCells);
    // Width is settled first, between 1 and kMaxLineCells, and the height then gives way: 10000
    // columns leave 4194304 / 10000 = 419 rows.
    const Case cases[] = {
        {80, 24, 80, 24},
        {100, 60, 100, 60},
        {2048, 2048, 2048, 2048},  // exactly the cap
        {2048, 2049, 2048, 2048},
        {10000, 10000, 10000, cap / 10000},  // 419 rows
        {30000, 30000, 30000, cap / 30000},  // 139
        {65535, 65535, 65535, cap / 65535},  // 64
        {65535, 1, 65535, 1},
        {1, 65535, 1, 65535},
        {0, 0, 1, 1},
        {-5, 3, 1, 3},
        {1 << 22, 2, static_cast<int>(ScreenModel::kMaxLineCells), 2},  // wider than a line grows
    };
    for (const Case& c : cases) {
        // clampView changes its arguments in place, so copies are passed and the messages can
        // still name the size asked for.
        int width = c.width;
        int height = c.height;
        ScreenModel::clampView(width, height);
        EXPECT_EQ(width, c.clampedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.clampedHeight) << c.width << " x " << c.height;
        // The product is taken in size_t because 65535 x 65535 would overflow an int if the clamp
        // failed.
        EXPECT_LE(static_cast<size_t>(width) * static_cast<size_t>(height), ScreenModel::kMaxCells);
    }
}

TEST(ScreenModel, ALongLineLosesItsStartInStepsThatKeepItsRowsAtUsualWidths) {
    // Past the cap, the line's rows stay where a terminal shows them: every
    // row still begins with the cell a multiple of the width from its start.
    for (size_t width : {80u, 100u, 132u, 160u}) {
        // The model is never told the width, so it drops the same number of cells in all four
        // runs. That number must be a multiple of 80, 100, 132 and 160 alike, hence of 26400, or
        // the bars would leave column 0.
        ScreenModel model;
        for (size_t i = 0; i < ScreenModel::kMaxLineCells + 1000; ++i) {
            model.put(i % width == 0 ? '|' : '.');
        }
        const Shown shown = show(model, static_cast<int>(width), 3);
        for (const std::string& row : shown.rows) {
            EXPECT_EQ(row.find('|'), 0u) << width;
        }
    }
}

TEST(ScreenModel, StaysBoundedWhateverIsWritten) {
    ScreenModel model;
    // A single line without an end, written past its cap by half a drop, must already have been
    // cut.
    for (size_t i = 0; i < ScreenModel::kMaxLineCells + ScreenModel::kLineDrop / 2; ++i) {
        model.put('x');
    }
    EXPECT_LE(model.lines().back().size(), ScreenModel::kMaxLineCells);
    // These lines hold one glyph each, so 200000 of them stay far below the cell cap. It is the
    // limit on the number of lines, 4194304 / 64 = 65536, that has to hold here.
    for (int i = 0; i < 200000; ++i) {
        model.put('y');
        model.lineEnd();
    }
    size_t cells = 0;
    for (const auto& line : model.lines()) {
        cells += line.size();
    }
    EXPECT_LE(cells, ScreenModel::kMaxCells);
    EXPECT_LE(model.lines().size(), ScreenModel::kMaxCells / 64);
    // What is in view is still the end of what was written.
    EXPECT_EQ(show(model, 3, 2).rows, (std::vector<std::string>{"y  ", "   "}));
}

TEST(ScreenModel, AKeptLineIsFoundAtEveryWidthUntilTheClearOrTheCapDropsIt) {
    ScreenModel model;
    EXPECT_EQ(model.keptRow(80), ScreenModel::kNoLine);
    const std::string twelve = "twelve cells";
    for (int line = 0; line < 3; ++line) {
        for (char c : twelve) {
            model.put(static_cast<unsigned char>(c));
        }
        model.lineEnd();
    }
    model.keepInView(2);
    EXPECT_EQ(model.keptRow(80), 2u);
    EXPECT_EQ(model.keptRow(5), 6u);   // three rows a line
    EXPECT_EQ(model.keptRow(12), 2u);  // a line that fills its row takes no more
    model.keepInView(4);               // not written yet
    EXPECT_EQ(model.keptRow(80), ScreenModel::kNoLine);
    model.keepInView(3);  // the line the cursor is on
    EXPECT_EQ(model.keptRow(80), 3u);
    model.clear(7);
    EXPECT_EQ(model.keptRow(80), ScreenModel::kNoLine);

    // Past the cap the oldest lines go, and the kept line with its row.
    model.keepInView(1);
    model.lineEnd();
    model.put('k');
    model.lineEnd();
    const size_t most = ScreenModel::kMaxCells / 64;
    for (size_t line = 3; line < most; ++line) {  // to the cap exactly
        model.lineEnd();
    }
    EXPECT_EQ(model.keptRow(80), 1u);
    model.lineEnd();  // the first line goes
    EXPECT_EQ(model.keptRow(80), 0u);
    EXPECT_EQ(model.lines()[0].size(), 1u);
    model.lineEnd();  // and the kept one
    EXPECT_EQ(model.keptRow(80), ScreenModel::kNoLine);
}

}  // namespace
