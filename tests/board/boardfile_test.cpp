// Reading boardinfo.dat into the grid, and drawing the grid.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "support/datadir.h"
#include "support/handboard.h"
#include "support/stopmessage.h"
#include "support/transcript.h"

namespace {

// The record for (x, y) of a plain fixture board: open corridor everywhere.
std::string plainRecord(int x, int y) {
    // The values are x, y, left and right character, left and right colour, the open flag and the
    // room. For (10, 2) the record is "10 2 221 95 120 120 1 0".
    return std::to_string(x) + " " + std::to_string(y) + " 221 95 120 120 1 0\n";
}

// A board file of plain records, with record `number` (1-based) replaced by
// `replacement` when given, and only the first `records` records written.
std::string boardFile(int records = 702, int number = 0, const std::string& replacement = "") {
    std::string text;
    int record = 0;
    // Rows on the outside and columns on the inside give record number (y - 1) * 27 + x, so (10,
    // 2) is record 37.
    for (int y = 1; y <= 26; ++y) {
        for (int x = 1; x <= 27; ++x) {
            // The count is tested before the record is added, so exactly `records` are written:
            // with 36 the last one is (9, 2).
            if (++record > records) {
                return text;
            }
            // A replacement has to bring its own line end, as plainRecord does; without it, it
            // would run into the next record.
            text += record == number ? replacement : plainRecord(x, y);
        }
    }
    return text;
}

// The attribute is expected before every character, even where it is the same as the one before.
// The cast turns a code such as 221 into the single byte 0xDD.
std::string drawnRow(const BoardSpace& space, int times) {
    std::string row;
    for (int i = 0; i < times; ++i) {
        row += A(space.getLeftColour()) + static_cast<char>(space.getLeftChar()) +
               A(space.getRightColour()) + static_cast<char>(space.getRightChar());
    }
    return row;
}

TEST(BoardFile, FillsSpacesInFileOrderWhateverTheirFirstTwoValues) {
    DataDir dir;
    // Record 37 is (10, 2) by its place; its own first two values say (1, 1),
    // and record 1 claims to be (27, 26).
    std::string text = boardFile(702, 37, "1 1 65 66 30 31 0 4\n");
    // boardFile swaps one record only, so the first is replaced here by its length at the start of
    // the text. Were the loader to go by the first two values, 'C' would land on (27, 26) and not
    // on (1, 1).
    text.replace(0, plainRecord(1, 1).size(), "27 26 67 68 40 41 1 0\n");
    dir.write("boardinfo.dat", text);
    Board board;
    loadBoard(board);

    const BoardSpace& tenTwo = board[10][2];
    EXPECT_EQ(tenTwo.getLeftChar(), 'A');
    EXPECT_EQ(tenTwo.getRightChar(), 'B');
    EXPECT_EQ(tenTwo.getLeftColour(), 30);
    EXPECT_EQ(tenTwo.getRightColour(), 31);
    EXPECT_FALSE(tenTwo.isOpen());
    EXPECT_EQ(tenTwo.roomNumber(), 4);
    EXPECT_EQ(board[1][1].getLeftChar(), 'C');
    EXPECT_EQ(board[1][1].getLeftColour(), 40);
    EXPECT_EQ(board[27][26].getLeftChar(), 221) << "the last space keeps its own record";
    EXPECT_EQ(board[27][26].getLeftColour(), 120);
}

TEST(BoardFile, OpenFlagDecidesWhateverTheLookAndCharacterCodesKeepTheirLowByte) {
    DataDir dir;
    // A corridor look that is closed, a wall look that is open, and character
    // codes outside 0..255.
    std::string text = boardFile(702, 2, "2 1 221 95 120 120 0 0\n");
    // The text of record 3 is also the tail of the record for (13, 1), but find() stops at the
    // first match, which is the right one. The same holds for record 4 below and (14, 1).
    text = text.replace(text.find(plainRecord(3, 1)), plainRecord(3, 1).size(),
                        "3 1 219 219 8 8 1 0\n");
    text = text.replace(text.find(plainRecord(4, 1)), plainRecord(4, 1).size(),
                        "4 1 477 -35 120 120 1 0\n");
    dir.write("boardinfo.dat", text);
    Board board;
    loadBoard(board);

    EXPECT_FALSE(board[2][1].isOpen());
    EXPECT_FALSE(isOpenAt(board, 2, 1));
    EXPECT_TRUE(board[3][1].isOpen());
    EXPECT_TRUE(isOpenAt(board, 3, 1));
    EXPECT_EQ(board[4][1].getLeftChar(), 221);   // 477 = 256 + 221
    EXPECT_EQ(board[4][1].getRightChar(), 221);  // -35 keeps the byte 0xDD
}

// The edges of what the loader refuses: rooms 0 and 9, and character codes
// whose low byte is beside the line end's.
TEST(BoardFile, AcceptsTheLastRoomAndCharactersBesideTheLineEnd) {
    DataDir dir;
    std::string text = boardFile(702, 2, "2 1 9 11 120 120 0 9\n");
    text = text.replace(text.find(plainRecord(3, 1)), plainRecord(3, 1).size(),
                        "3 1 -247 523 120 120 1 0\n");
    dir.write("boardinfo.dat", text);
    Board board;
    loadBoard(board);
    EXPECT_EQ(board[2][1].roomNumber(), 9);
    EXPECT_EQ(board[2][1].getLeftChar(), 9);
    EXPECT_EQ(board[2][1].getRightChar(), 11);
    EXPECT_EQ(board[3][1].getLeftChar(), 9);    // -247 ends in the byte 0x09
    EXPECT_EQ(board[3][1].getRightChar(), 11);  // 523 = 512 + 11
}

TEST(BoardFile, AnyWhitespaceSeparatesValuesAndWhatFollowsTheLastRecordIsIgnored) {
    DataDir dir;
    std::string text = boardFile();
    for (char& c : text) {
        if (c == '\n') {
            c = '\t';
        }
    }
    // Line ends now fall between the values of the first records, while the later records have
    // none at all, so reading the file line by line could not work.
    std::replace(text.begin(), text.begin() + 200, ' ', '\n');
    dir.write("boardinfo.dat", "  \r\n" + text + "\n9 9 not even numbers 2 3\n");
    Board board;
    loadBoard(board);
    for (int y = 1; y <= 26; ++y) {
        for (int x = 1; x <= 27; ++x) {
            ASSERT_TRUE(board[x][y].isOpen()) << "(" << x << ", " << y << ")";
            ASSERT_EQ(board[x][y].getRightChar(), '_');
        }
    }
}

TEST(BoardFile, ColumnAndRowZeroKeepTheDefaultSpaceAndCountAsClosed) {
    DataDir dir;
    dir.write("boardinfo.dat", boardFile());
    Board board;
    loadBoard(board);
    // The file's first record is for (1, 1), so nothing in it fills column 0 or row 0 and they
    // keep what a new Board has.
    for (int i = 0; i < kBoardRows; ++i) {
        EXPECT_FALSE(board[0][i].isOpen()) << "(0, " << i << ")";
        EXPECT_EQ(board[0][i].roomNumber(), 0);
        EXPECT_EQ(board[0][i].getLeftChar(), ' ');
    }
    for (int i = 0; i < kBoardColumns; ++i) {
        EXPECT_FALSE(board[i][0].isOpen()) << "(" << i << ", 0)";
    }
    // Even a space there that says it is open is outside the playing area.
    layFloor(board, 0, 5, 221, '_', 120, 120, true, 0);
    layFloor(board, 5, 0, 221, '_', 120, 120, true, 0);
    EXPECT_FALSE(isOpenAt(board, 0, 5));
    EXPECT_FALSE(isOpenAt(board, 5, 0));
    // 28 and 27 are one past the last column and row, and -1 lies before the grid; isOpenAt has to
    // answer for all of them, as callers pass neighbours of edge squares.
    EXPECT_FALSE(isOpenAt(board, 28, 5));
    EXPECT_FALSE(isOpenAt(board, 5, 27));
    EXPECT_FALSE(isOpenAt(board, -1, 5));
    EXPECT_TRUE(isOpenAt(board, 27, 26));
    EXPECT_TRUE(inPlayingArea(1, 1));
    EXPECT_FALSE(inPlayingArea(0, 1));
    EXPECT_FALSE(inPlayingArea(1, 27));
}

TEST(BoardSpace, DrawsEachCharacterAfterItsAttribute) {
    BoardSpace space;
    space.set(3, 4, 221, 95, 120, 121, true, 0);
    Transcript screen;
    space.draw(screen.console());
    EXPECT_EQ(screen.text(), A(120) + "\xDD" + A(121) + "_");

    // setLook keeps the room; set replaces everything.
    space.set(3, 4, 178, 178, 69, 69, false, 6);
    // setLook takes no position and no room, only the two characters, the two colours and the open
    // flag.
    space.setLook(2, 178, 78, 69, false);
    EXPECT_EQ(space.roomNumber(), 6);
    // text() left the first drawing in the transcript. Taking it out here means the comparison
    // below sees the second drawing alone.
    screen.take();
    space.draw(screen.console());
    EXPECT_EQ(screen.take(), A(78) + "\x02" + A(69) + "\xB2");
}

TEST(DrawBoard, WritesTwentySixIndentedRowsAndLeavesAttributeSeven) {
    Board board;
    for (int y = 1; y < kBoardRows; ++y) {
        for (int x = 1; x < kBoardColumns; ++x) {
            layFloor(board, x, y, 221, 95, 120, 120, true, 0);
        }
    }
    // Both characters and both colours differ from each other and from the other squares, so
    // swapped halves or a wrong first square would show in the first row.
    layFloor(board, 1, 1, 178, 26, 69, 95, true, 3);
    // Never drawn: column 0 and row 0.
    layFloor(board, 0, 1, 'Z', 'Z', 1, 1, true, 0);
    layFloor(board, 1, 0, 'Z', 'Z', 1, 1, true, 0);

    Transcript screen;
    // Setting the attribute writes to the transcript too, and that output is dropped. The expected
    // rows then begin with seven blanks and no attribute of their own.
    setTextAttribute(screen.console(), 30);  // the blanks take whatever is in force
    screen.take();
    drawBoard(board, screen.console());
    const std::string text = screen.take();
    EXPECT_EQ(screen.console().attribute(), 7);

    // One special square and 26 plain ones fill the 27 columns; board[2][1] stands for every plain
    // square, since they are all laid alike.
    const std::string firstRow =
        "       " + A(69) + "\xB2" + A(95) + "\x1A" + drawnRow(board[2][1], 26) + A(7) + "\n";
    ASSERT_EQ(text.substr(0, firstRow.size()), firstRow);
    const std::string otherRow = "       " + drawnRow(board[2][1], 27) + A(7) + "\n";
    std::string expected = firstRow;
    for (int y = 2; y <= 26; ++y) {
        expected += otherRow;
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find('Z'), std::string::npos);
}

// The shipped file holds one record per line, each naming its own square.
TEST(BoardFile, ShippedFileHasExactlyTheRecordsOfThePlayingArea) {
    DataDir dir;
    std::istringstream records(dir.read("boardinfo.dat"));
    std::string line;
    int count = 0;
    while (std::getline(records, line)) {
        std::istringstream values(line);
        // Both start at 0, which no record may have, so a blank line or one without numbers fails
        // the checks below.
        int x = 0, y = 0;
        values >> x >> y;
        ++count;
        // For record 37 this is 36 % 27 + 1 = 10, and the row is 36 / 27 + 1 = 2. The final count
        // of 702 is 27 columns times 26 rows.
        ASSERT_EQ(x, (count - 1) % 27 + 1) << "record " << count;
        ASSERT_EQ(y, (count - 1) / 27 + 1) << "record " << count;
    }
    EXPECT_EQ(count, 702);
}

// A file that cannot be read stops the game before anything of the board is
// written, with a diagnostic that names the check and the record.
struct BadFile {
    // Names the case in failures and in the test's name, and the value "missing" also makes the
    // test remove the file instead of writing one.
    const char* what;
    std::string contents;
    const char* record;  // how the diagnostic names the record; null: none
};

// Googletest finds this by argument lookup and prints the case's name rather than the bytes of the
// struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.what;
}

class BoardFileStop : public ::testing::TestWithParam<BadFile> {};

TEST_P(BoardFileStop, StopsNamingTheCheckAndTheRecord) {
    const BadFile& bad = GetParam();
    DataDir dir;
    if (std::string(bad.what) == "missing") {
        dir.remove("boardinfo.dat");
    } else {
        dir.write("boardinfo.dat", bad.contents);
    }
    // The anchors and [^\n]* hold the match to a single line from start to end. The parentheses
    // and dots of the message are escaped because the pattern is a regular expression.
    std::string pattern = "^check failed: !info_in\\.fail\\(\\) \\(in murkfcts\\): [^\n]*";
    if (bad.record != nullptr) {
        pattern += std::string(bad.record) + "[^\n]*";
    }
    pattern += "$";
    std::ostringstream written;
    // std::cout is pointed at `written` to catch anything printed during the load. It has to get
    // its own buffer back before this function ends, since `written` is destroyed then.
    std::streambuf* screen = std::cout.rdbuf(written.rdbuf());
    Board board;
    const std::string message = stopMessage([&] { loadBoard(board); });
    std::cout.rdbuf(screen);
    EXPECT_THAT(message, ::testing::ContainsRegex(pattern));
    EXPECT_EQ(written.str(), "");
}

// 36 whole records followed by "10 2 221 95" end the file inside record 37, and 701 records leave
// 702 missing. In "0x" the room starts as a valid 0 and is refused for the letter joined to it.
// 266 is 256 + 10, so its low byte is a line end although the value itself is not 10.
INSTANTIATE_TEST_SUITE_P(
    BoardFile, BoardFileStop,
    ::testing::Values(
        BadFile{"missing", "", nullptr}, BadFile{"empty", "", "record 1 \\(x 1, y 1\\)"},
        BadFile{"cut short", boardFile(36) + "10 2 221 95", "record 37 \\(x 10, y 2\\)"},
        BadFile{"one record short", boardFile(701), "record 702 \\(x 27, y 26\\)"},
        BadFile{"letters", boardFile(702, 37, "10 2 abc 95 120 120 1 0\n"),
                "record 37 \\(x 10, y 2\\)"},
        BadFile{"digits then letters", boardFile(702, 37, "10 2 221 95 120 120 1 0x\n"),
                "record 37 \\(x 10, y 2\\)"},
        BadFile{"boolean 2", boardFile(702, 37, "10 2 221 95 120 120 2 0\n"),
                "record 37 \\(x 10, y 2\\)"},
        BadFile{"huge number", boardFile(702, 37, "10 2 221 95 99999999999 120 1 0\n"),
                "record 37 \\(x 10, y 2\\)"},
        BadFile{"room 10", boardFile(702, 37, "10 2 221 95 120 120 1 10\n"),
                "record 37 \\(x 10, y 2\\)[^\n]*room value 10"},
        BadFile{"room -1", boardFile(702, 702, "27 26 221 95 120 120 1 -1\n"),
                "record 702 \\(x 27, y 26\\)[^\n]*room value -1"},
        BadFile{"left character a line end", boardFile(702, 37, "10 2 10 95 120 120 1 0\n"),
                "record 37 \\(x 10, y 2\\)[^\n]*left character value 10"},
        BadFile{"right character a line end by its low byte",
                boardFile(702, 38, "11 2 221 266 120 120 1 0\n"),
                "record 38 \\(x 11, y 2\\)[^\n]*right character value 266"}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
        // Test names may hold only letters, digits and underscores, so "cut short" becomes
        // "cut_short" and "room -1" becomes "room__1". The names must stay distinct after this
        // change.
        std::string name;
        for (const char* c = param.param.what; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

}  // namespace
