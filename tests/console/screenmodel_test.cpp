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
                model.echo('~');
                break;
            default:
                model.put(static_cast<unsigned char>(c));
        }
    }
}

// The laid-out screen as rows of glyphs, attribute 0x1E cells in capitals
// shown as themselves and marked with '*' in a parallel row.
struct Shown {
    std::vector<std::string> rows;
    std::vector<std::string> colours;
    int row;
    int column;
};

Shown show(const ScreenModel& model, int width, int height) {
    std::vector<Cell> grid;
    Shown shown;
    model.layout(width, height, grid, shown.row, shown.column);
    for (int y = 0; y < height; ++y) {
        std::string glyphs;
        std::string colours;
        for (int x = 0; x < width; ++x) {
            const Cell& cell = grid[static_cast<size_t>(y * width + x)];
            glyphs += static_cast<char>(cell.glyph);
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
    apply(model, "a{bc}d\n{e");
    Shown shown = show(model, 3, 3);
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"abc", "d  ", "e  "}));
    EXPECT_EQ(shown.colours, (std::vector<std::string>{".**", "...", "*.."}));
    model.clear(0x1E);
    shown = show(model, 3, 2);
    EXPECT_EQ(shown.colours, (std::vector<std::string>{"***", "***"}));
}

TEST(ScreenModel, TheSameBytesLaidOutAgainOnAnotherSize) {
    ScreenModel model;
    apply(model, "abcdef\ngh");
    EXPECT_EQ(show(model, 3, 4).rows, (std::vector<std::string>{"abc", "def", "gh ", "   "}));
    EXPECT_EQ(show(model, 6, 2).rows, (std::vector<std::string>{"abcdef", "gh    "}));
    EXPECT_EQ(show(model, 2, 2).rows, (std::vector<std::string>{"ef", "gh"}));
}

TEST(ScreenModel, StaysBoundedWhateverIsWritten) {
    ScreenModel model;
    for (size_t i = 0; i < ScreenModel::kMaxLineCells + ScreenModel::kLineDrop / 2; ++i) {
        model.put('x');
    }
    EXPECT_LE(model.lines().back().size(), ScreenModel::kMaxLineCells);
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

}  // namespace
