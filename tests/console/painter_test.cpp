// The painter writes only what differs from what the terminal was sent.
#include "console/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

const std::vector<std::string> kBlank = {"          ", "          ", "          "};

TEST(Painter, WritesOnlyTheDifference) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int row;
        int column;
        std::string expected;
    };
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
        painter.paint(grid(c.rows), c.row, c.column, 7, again);
        EXPECT_EQ(again, "") << c.what;
    }
}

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
    painter.paint(grid({"abcdefghij"}), 0, 0, 7, out);
    out.clear();
    std::vector<Cell> cells = grid({"ab        "});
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
    painter.forget();
    out.clear();
    painter.paint(cells, 0, 0, 7, out);
    // Colours first, as nothing is known of them, then every cell of both rows.
    EXPECT_EQ(out, "\x1b[H\x1b[37;40mab \x1b[2H  c\x1b[H");
}

}  // namespace
