// The game's own echo and line editing of typed keys.
#include "console/lineeditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/linelength.h"

namespace {

struct Typed {
    std::string lines;              // what the game gets
    std::vector<std::string> rows;  // what the screen shows (12 x 2)
    // Set once any key ends the input and never reset, so it tells that the end came, not at which
    // key.
    bool ended = false;
};

// Puts the prompt into the model directly, not through the editor, so the editor does not count it
// as typed text and erasing has to stop in front of it. The keys then go in one at a time, and
// feeding goes on even after an end was reported.
Typed type(const std::string& keys, const std::string& prompt = "> ") {
    ScreenModel model;
    for (char c : prompt) {
        model.put(static_cast<unsigned char>(c));
    }
    LineEditor editor;
    Typed typed;
    for (char c : keys) {
        if (editor.feed(static_cast<unsigned char>(c), &model, typed.lines) ==
            LineEditor::Fed::End) {
            typed.ended = true;
        }
    }
    std::vector<Cell> grid;
    int row = 0;
    int column = 0;
    model.layout(12, 2, grid, row, column);
    for (int y = 0; y < 2; ++y) {
        std::string text;
        for (int x = 0; x < 12; ++x) {
            // The grid is stored row by row, 12 cells each, so the first cell of the second row is
            // index 12. Unused cells come out as spaces, which is why the expected rows are padded
            // to full width.
            text += static_cast<char>(grid[static_cast<size_t>(y * 12 + x)].glyph);
        }
        typed.rows.push_back(text);
    }
    return typed;
}

TEST(LineEditor, EchoesAndEditsAsTheTerminalDid) {
    struct Case {
        const char* what;
        std::string keys;
        std::string lines;
        std::vector<std::string> rows;
    };
    // The lines field holds only what was handed on, so keys without RETURN or Ctrl-D leave it
    // empty even though they show on the screen. Ctrl-D hands on "ab" without a line end. For the
    // tab, the prompt fills columns 0 and 1, the next stop is column 8, and x lands there.
    const Case cases[] = {
        {"printable keys echo as typed", "Ann", "", {"> Ann       ", "            "}},
        {"RETURN hands the line on and moves down",
         "Ann\r",
         "Ann\n",
         {"> Ann       ", "            "}},
        {"a line end does the same", "x\ny", "x\n", {"> x         ", "y           "}},
        {"DEL erases", "Anm\x7fn\r", "Ann\n", {"> Ann       ", "            "}},
        {"Backspace erases", "ab\b\b\bc", "", {"> c         ", "            "}},
        {"erasing never reaches the prompt", "\x7f\x7f\x7f", "", {">           ", "            "}},
        {"Ctrl-U erases the line", "yes\x15no", "", {"> no        ", "            "}},
        {"Ctrl-W erases a word",
         "a bc\x17"
         "d",
         "",
         {"> a d       ", "            "}},
        {"a control key echoes as ^X and reaches the game",
         "\x01\r",
         "\x01\n",
         {"> ^A        ", "            "}},
        {"its erasure takes both cells", "\x01\x7fz", "", {"> z         ", "            "}},
        {"a tab echoes to the next stop", "\tx", "", {">       x   ", "            "}},
        {"code page 437 bytes echo as themselves", "\x82", "", {"> \x82         ", "            "}},
        {"arrow keys are dropped whole",
         "a\x1b[Db\x1bOA\r",
         "ab\n",
         {"> ab        ", "            "}},
        {"so are function keys and paste markers",
         "\x1b[15~\x1b[200~hi\x1b[201~",
         "",
         {"> hi        ", "            "}},
        {"Alt and a key is dropped", "\x1bxq", "", {"> q         ", "            "}},
        {"a lone escape before RETURN leaves RETURN",
         "q\x1b\r",
         "q\n",
         {"> q         ", "            "}},
        {"Ctrl-D hands on a line with text", "ab\x04", "ab", {"> ab        ", "            "}},
    };
    for (const Case& c : cases) {
        const Typed typed = type(c.keys);
        EXPECT_EQ(typed.lines, c.lines) << c.what;
        EXPECT_EQ(typed.rows, c.rows) << c.what;
        EXPECT_FALSE(typed.ended) << c.what;
    }
}

TEST(LineEditor, ReportsTheViewKeysAtTheirLastByteAndNothingElse) {
    struct Case {
        std::string keys;
        bool view;
        ViewMove move;
    };
    // The last two sequences end just as the keys for RowUp and PageUp do, so an editor that kept
    // only the tail of overlong parameters would wrongly report a view move.
    const Case cases[] = {
        {"\x1b[5~", true, ViewMove::PageUp},
        {"\x1b[6~", true, ViewMove::PageDown},
        {"\x1b[1;2A", true, ViewMove::RowUp},
        {"\x1b[1;2B", true, ViewMove::RowDown},
        {"\x1b[H", true, ViewMove::Top},
        {"\x1b[1~", true, ViewMove::Top},
        {"\x1bOH", true, ViewMove::Top},
        {"\x1b[7~", true, ViewMove::Top},
        {"\x1b[F", true, ViewMove::Bottom},
        {"\x1b[4~", true, ViewMove::Bottom},
        {"\x1bOF", true, ViewMove::Bottom},
        {"\x1b[8~", true, ViewMove::Bottom},
        // Other keys stay dropped: arrows, Ctrl-PgUp, Ctrl-Up, F1, F5, paste
        // markers, and parameters longer than any view key's.
        {"\x1b[A", false, {}},
        {"\x1b[5;5~", false, {}},
        {"\x1b[1;5A", false, {}},
        {"\x1bOP", false, {}},
        {"\x1b[15~", false, {}},
        {"\x1b[200~", false, {}},
        {"\x1b[1;2;1;2;1;2A", false, {}},
        {"\x1b[1;2;1;2;1;2;5~", false, {}},
    };
    for (const Case& c : cases) {
        // Leaves out the leading escape byte so that the trace prints as plain text.
        SCOPED_TRACE(c.keys.substr(1));
        ScreenModel model;
        LineEditor editor;
        std::string lines;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const LineEditor::Fed fed =
                editor.feed(static_cast<unsigned char>(c.keys[i]), &model, lines);
            const bool last = i + 1 == c.keys.size();
            // View may be reported at the final byte only. The editor has to be inside the escape
            // after every earlier byte and out of it after the last, also for keys it drops, or
            // the next typed key would be swallowed.
            EXPECT_EQ(fed == LineEditor::Fed::View, last && c.view) << i;
            EXPECT_EQ(editor.inEscape(), !last) << i;
        }
        // The move is read only after a View result; for the dropped keys the table's value is
        // just a filler.
        if (c.view) {
            EXPECT_EQ(editor.viewMove(), c.move);
        }
        // Nothing of the key is echoed or reaches the game.
        for (char key : std::string("ok\r")) {
            editor.feed(static_cast<unsigned char>(key), &model, lines);
        }
        EXPECT_EQ(lines, "ok\n");
        // No prompt was put in this model, so the first line holds exactly the cells of "ok"; a
        // third cell would be an echoed piece of the key.
        EXPECT_EQ(model.lines().front().size(), 2u);
    }
}

// What counts is whether the current line is empty at that moment: never typed on, erased back to
// nothing, or just begun after RETURN. In the last case the finished line is still handed on.
TEST(LineEditor, CtrlDOnAnEmptyLineEndsTheInput) {
    EXPECT_TRUE(type("\x04").ended);
    EXPECT_TRUE(type("a\x7f\x04").ended);
    EXPECT_TRUE(type("a\r\x04").ended);
    EXPECT_EQ(type("a\r\x04").lines, "a\n");
}

// A line takes kMaxLineLength bytes with its line end; what is typed past
// that is neither kept nor echoed, and erasing makes room again.
TEST(LineEditor, ALineIsBoundedAndWhatIsTypedPastTheBoundIsDroppedUnechoed) {
    const size_t most = kMaxLineLength - 1;  // room is kept for the line end
    const std::string full(most, 'a');
    struct Case {
        const char* what;
        std::string keys;
        std::string lines;
        size_t echoed;  // letters the screen shows
    };
    // With room for one more letter, Ctrl-D hands on most - 1 letters but does not start a new
    // line for the bound: b still fits and c is dropped. In the erasing case b was never kept, so
    // DEL removes the last a and c takes its place. Only RETURN gives the full room back, hence
    // most + 1 letters on the screen in the last case.
    const Case cases[] = {
        {"a line at the bound", full + "\r", full + "\n", most},
        {"one past it", full + "b\r", full + "\n", most},
        {"far past it", full + std::string(5000, 'b') + "\r", full + "\n", most},
        {"erasing makes room", full + "b\x7f" + "c\r", full.substr(1) + "c\n", most},
        {"Ctrl-D hands on part of the same line", std::string(most - 1, 'a') + "\x04" + "bc\r",
         std::string(most - 1, 'a') + "b\n", most},
        {"the next line has the whole bound", full + "x\ry\r", full + "\ny\n", most + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenModel model;
        // The prompt is no lowercase letter, so the count of echoed letters below leaves it out.
        model.put('>');
        LineEditor editor;
        std::string lines;
        for (char key : c.keys) {
            editor.feed(static_cast<unsigned char>(key), &model, lines);
        }
        EXPECT_EQ(lines, c.lines);
        std::vector<Cell> grid;
        int row = 0;
        int column = 0;
        // Wide enough for the prompt and a full line in one row, so wrapping cannot push letters
        // out of the four rows that are counted.
        const int width = static_cast<int>(kMaxLineLength) + 8;
        model.layout(width, 4, grid, row, column);
        size_t echoed = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char glyph = grid[static_cast<size_t>(y * width + x)].glyph;
                // Adds 1 for each lowercase letter, so a dropped key that was echoed all the same
                // would raise the count above the expected one.
                echoed += glyph >= 'a' && glyph <= 'z';
            }
        }
        EXPECT_EQ(echoed, c.echoed);
    }
}

}  // namespace
