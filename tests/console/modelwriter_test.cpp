// A screen taller than the terminal, looked at through the view keys.
#include "console/modelwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/terminalscreen.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 5;

// Lines "row 0" to "row 11", then a prompt: 13 rows on a 5-row terminal.
void writeTallScreen(ModelWriter& writer) {
    std::string unused;
    writer.clear(7, unused);
    for (int i = 0; i < 12; ++i) {
        const std::string line = "row " + std::to_string(i) + "\n";
        writer.text(line.data(), line.data() + line.size(), unused);
    }
    const std::string prompt = "> ";
    writer.text(prompt.data(), prompt.data() + prompt.size(), unused);
}

struct Fixture {
    ModelWriter writer{Charset::Utf8};
    TerminalScreen terminal;

    explicit Fixture(bool aids = true, int width = kWidth, int height = kHeight)
        : terminal(width, height) {
        writer.setAids(aids);
        writer.resize(width, height);
        writer.assumeCleared(7);
    }
    void paint() {
        std::string out;
        writer.paint(out);
        terminal.feed(out);
    }
};

TEST(ModelWriter, TheViewKeysMoveOverATallScreenAndTheLastRowSaysWhereMoreIs) {
    Fixture f(false);  // the hints as they always read
    writeTallScreen(f.writer);
    f.paint();
    // At the bottom: the last four rows, the prompt with the cursor, and the hint.
    EXPECT_EQ(f.terminal.text(), "row 9\nrow 10\nrow 11\n>\n more above: PgUp, Home\n");
    EXPECT_EQ(f.terminal.cursorRow(), 3);
    EXPECT_EQ(f.terminal.cursorColumn(), 2);

    struct Step {
        ViewMove move;
        const char* top;  // the first row in view afterwards
        const char* hint;
    };
    const std::string both = " more above: PgUp   more";  // cut at the width
    const Step steps[] = {
        {ViewMove::PageUp, "row 6", both.c_str()},  // a page keeps one row
        {ViewMove::RowUp, "row 5", both.c_str()},
        {ViewMove::PageUp, "row 2", both.c_str()},
        {ViewMove::PageUp, "row 0", " more below: PgDn, End"},  // no further than the top
        {ViewMove::PageUp, "row 0", " more below: PgDn, End"},
        {ViewMove::RowDown, "row 1", both.c_str()},
        {ViewMove::Bottom, "row 9", " more above: PgUp, Home"},
        {ViewMove::Top, "row 0", " more below: PgDn, End"},
        {ViewMove::PageDown, "row 3", both.c_str()},
        {ViewMove::PageDown, "row 6", both.c_str()},
        {ViewMove::PageDown, "row 9", " more above: PgUp, Home"},
        {ViewMove::PageDown, "row 9", " more above: PgUp, Home"},  // no further than the bottom
    };
    for (const Step& step : steps) {
        f.writer.moveView(step.move);
        f.paint();
        SCOPED_TRACE(step.top);
        EXPECT_EQ(f.terminal.row(0).substr(0, f.terminal.row(0).find_last_not_of(' ') + 1),
                  step.top);
        EXPECT_EQ(f.terminal.row(kHeight - 1).rfind(step.hint, 0), 0u) << f.terminal.row(4);
        if (std::string(step.top) != "row 9") {
            // The prompt is out of view: the cursor waits on the hint.
            EXPECT_EQ(f.terminal.cursorRow(), kHeight - 1);
        }
    }
    EXPECT_EQ(f.terminal.cursorRow(), 3);
    EXPECT_EQ(f.terminal.cursorColumn(), 2);
}

TEST(ModelWriter, AClearBringsTheViewBackAndAScreenThatFitsShowsNoHint) {
    Fixture f;
    writeTallScreen(f.writer);
    f.writer.moveView(ViewMove::Top);
    f.paint();
    std::string unused;
    f.writer.clear(7, unused);
    const std::string fits = "a\nb\nc\nd\n> ";  // exactly five rows
    f.writer.text(fits.data(), fits.data() + fits.size(), unused);
    f.writer.moveView(ViewMove::PageUp);  // nothing to move over
    f.paint();
    EXPECT_EQ(f.terminal.text(), "a\nb\nc\nd\n>\n");
    EXPECT_EQ(f.terminal.cursorRow(), 4);
}

TEST(ModelWriter, AStatusLineTakesTheLastRowUntilItIsTakenDown) {
    Fixture f;
    std::string unused;
    f.writer.clear(7, unused);
    const std::string fits = "a\nb\nc\nd\n> ";  // exactly five rows
    f.writer.text(fits.data(), fits.data() + fits.size(), unused);
    f.writer.setStatus(" Waiting for ann");
    f.paint();
    // The screen's own rows make room: the first goes out of view, and the
    // status stands where the hint would.
    EXPECT_EQ(f.terminal.text(), "b\nc\nd\n>\n Waiting for ann\n");
    EXPECT_EQ(f.terminal.cursorRow(), 3);
    f.writer.moveView(ViewMove::Top);
    f.paint();
    EXPECT_EQ(f.terminal.text(), "a\nb\nc\nd\n Waiting for ann\n");
    f.writer.setStatus("");
    f.paint();
    EXPECT_EQ(f.terminal.text(), "a\nb\nc\nd\n>\n");
    EXPECT_EQ(f.terminal.cursorRow(), 4);
}

TEST(ModelWriter, AStatusAndTheHintShareTheLastRowAndTheHintGivesWayOnlyWhenNarrow) {
    // Tall: the status at the left, the hint at the right.
    Fixture wide(true, 60, kHeight);
    writeTallScreen(wide.writer);
    wide.writer.setStatus(" Seat 2: Bob");
    wide.paint();
    EXPECT_EQ(wide.terminal.row(kHeight - 1),
              " Seat 2: Bob" + std::string(14, ' ') + " more above: PgUp, Shift-Up, Home ");
    EXPECT_EQ(wide.terminal.row(0).rfind("row 9", 0), 0u);

    const struct {
        size_t width;
        const char* row;
    } cases[] = {
        {30, " Seat 2     long hint is here "},  // the hint at the right
        {26, " Seat 2 long hint is here "},      // both just fit
        {25, " Seat 2       short hint "},       // the shorter one
        {18, " Seat 2"},                         // neither: the status alone
        {4, " Sea"},                             // the status cut at the width
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastRowLine(" Seat 2", {" long hint is here ", " short hint "}, c.width), c.row)
            << c.width;
    }
}

TEST(ModelWriter, ANoteStandsUnderWhatWasWrittenUntilTheNextClear) {
    Fixture f(true, kWidth, 6);
    std::string unused;
    f.writer.clear(7, unused);
    const std::string title = "TITLE\n  Join: X\n";
    f.writer.text(title.data(), title.data() + title.size(), unused);
    f.writer.setNote("  Joined: 1");
    f.paint();
    EXPECT_EQ(f.terminal.text(), "TITLE\n  Join: X\n  Joined: 1\n\n\n\n");
    // After text on the cursor's row, the row below.
    const std::string more = "TI";
    f.writer.text(more.data(), more.data() + more.size(), unused);
    f.paint();
    EXPECT_EQ(f.terminal.text(), "TITLE\n  Join: X\nTI\n  Joined: 1\n\n\n");
    f.writer.clear(7, unused);
    f.writer.text(title.data(), title.data() + title.size(), unused);
    f.paint();
    EXPECT_EQ(f.terminal.text(), "TITLE\n  Join: X\n\n\n\n\n");
}

TEST(ModelWriter, AnAbsurdSizeIsLaidOutWithinTheModelsCap) {
    // The painter's grid of 65535 x 65535 would be gigabytes; clamped, the
    // first paint of a short screen stays small.
    ModelWriter writer(Charset::Utf8);
    writer.resize(65535, 65535);
    writer.assumeCleared(7);
    std::string out;
    const std::string text = "hello\n> ";
    writer.text(text.data(), text.data() + text.size(), out);
    writer.paint(out);
    EXPECT_NE(out.find("hello"), std::string::npos);
    EXPECT_LT(out.size(), 64u);
}

// Lines "row 00", "row 01", ... padded with dots to `length` cells, then a
// prompt: a walk's screen is 27 lines (the board and the moves left) and the
// prompt, 28 rows at 80 columns.
void writeNumberedLines(ModelWriter& writer, int lines, size_t length) {
    std::string unused;
    writer.clear(7, unused);
    for (int i = 0; i < lines; ++i) {
        std::string line = std::string(i < 10 ? "row 0" : "row ") + std::to_string(i);
        line.resize(std::max(line.size(), length), '.');
        line += "\n";
        writer.text(line.data(), line.data() + line.size(), unused);
    }
    const std::string prompt = "> ";
    writer.text(prompt.data(), prompt.data() + prompt.size(), unused);
}

std::string trimmed(const std::string& row) {
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The terminal row that starts with `prefix`, or -1.
int rowStarting(const TerminalScreen& terminal, int height, const std::string& prefix) {
    for (int y = 0; y < height; ++y) {
        if (terminal.row(y).rfind(prefix, 0) == 0) {
            return y;
        }
    }
    return -1;
}

TEST(ModelWriter, AKeptLineRestsTheViewWithRowsAboveItAndThePromptWhereBothFit) {
    const std::string above = " more above: PgUp, Shift-Up, Home ";
    const std::string below = " more below: PgDn, Shift-Down, End ";
    const std::string both = " more above: PgUp, Shift-Up   more below: PgDn, Shift-Down, End ";
    struct Case {
        const char* what;
        int width;
        int height;
        int lines;
        size_t length;
        size_t kept;
        bool aids;
        int keptAt;    // the terminal row the kept line starts on, -1 out of view
        int promptAt;  // the terminal row of the prompt, -1 out of view
        std::string hint;
    };
    const Case cases[] = {
        {"the top row at 80x24", 80, 24, 27, 5, 0, true, 0, -1, below},
        {"three rows above it, the prompt out of view", 80, 24, 27, 5, 5, true, 3, -1, both},
        {"low enough for the prompt: the bottom", 80, 24, 27, 5, 8, true, 3, 22, above},
        {"the last line but the prompt", 80, 24, 27, 5, 26, true, 21, 22, above},
        {"without the aids, the bottom whatever is kept", 80, 24, 27, 5, 0, false, -1, 22,
         " more above: PgUp, Home "},
        {"a line the screen has not reached", 80, 24, 27, 5, 40, true, -1, 22, above},
        {"a view of three rows keeps one above", 80, 4, 12, 5, 5, true, 1, -1, both.substr(0, 80)},
        {"a view of one row", 80, 2, 12, 5, 5, true, 0, -1, both},
        {"a screen that fits shows no hint", 80, 30, 27, 5, 0, true, 0, 27, ""},
        {"wrapped lines count their rows", 10, 8, 8, 15, 4, true, 3, -1, both.substr(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.aids, c.width, c.height);
        writeNumberedLines(f.writer, c.lines, c.length);
        f.writer.keepInView(c.kept);
        f.paint();
        const std::string name =
            std::string(c.kept < 10 ? "row 0" : "row ") + std::to_string(c.kept);
        if (c.kept < static_cast<size_t>(c.lines)) {
            EXPECT_EQ(rowStarting(f.terminal, c.height, name), c.keptAt) << f.terminal.text();
        }
        int prompt = -1;
        for (int y = 0; y < c.height; ++y) {
            prompt = trimmed(f.terminal.row(y)) == ">" ? y : prompt;
        }
        EXPECT_EQ(prompt, c.promptAt) << f.terminal.text();
        // The cursor is at the prompt, or waits on the hint when it is out of view.
        EXPECT_EQ(f.terminal.cursorRow(), c.promptAt >= 0 ? c.promptAt : c.height - 1);
        const std::string last = f.terminal.row(c.height - 1);
        EXPECT_EQ(trimmed(last), trimmed(c.hint.substr(0, static_cast<size_t>(c.width))))
            << f.terminal.text();
    }
}

TEST(ModelWriter, TheViewKeysMoveFromWhereAKeptLineRestsTheViewAndTypedKeysComeBackToIt) {
    // A walk's screen at 80x24 with its first line kept: the view rests at
    // the top, where the bottom would leave that line out of view.
    Fixture f(true, 80, 24);
    writeNumberedLines(f.writer, 27, 5);
    f.writer.keepInView(0);
    struct Step {
        ViewMove move;
        const char* top;  // the first row in view afterwards
    };
    const Step steps[] = {
        {ViewMove::RowDown, "row 01"},  // from the resting view, not from the bottom
        {ViewMove::Back, "row 00"},     // a typed key
        {ViewMove::Bottom, "row 05"},   // End goes down to the prompt
        {ViewMove::RowUp, "row 04"},    {ViewMove::Back, "row 00"},
        {ViewMove::PageDown, "row 05"},  // a page, no further than the bottom
        {ViewMove::Top, "row 00"},
    };
    f.paint();
    EXPECT_EQ(trimmed(f.terminal.row(0)), "row 00");
    for (const Step& step : steps) {
        f.writer.moveView(step.move);
        f.paint();
        SCOPED_TRACE(step.top);
        EXPECT_EQ(trimmed(f.terminal.row(0)), step.top);
    }
    // A clear forgets the kept line: the same screen rests at the bottom.
    writeNumberedLines(f.writer, 27, 5);
    f.paint();
    EXPECT_EQ(trimmed(f.terminal.row(0)), "row 05");
    EXPECT_EQ(f.terminal.cursorRow(), 22);
}

TEST(ModelWriter, WithoutTheAidsEndAndTypedKeysBothGoToTheBottom) {
    Fixture f(false, 80, 24);
    writeNumberedLines(f.writer, 27, 5);
    f.writer.keepInView(0);
    for (ViewMove back : {ViewMove::Bottom, ViewMove::Back}) {
        f.writer.moveView(ViewMove::Top);
        f.paint();
        EXPECT_EQ(trimmed(f.terminal.row(0)), "row 00");
        f.writer.moveView(back);
        f.paint();
        EXPECT_EQ(trimmed(f.terminal.row(0)), "row 05");
    }
}

TEST(FollowedRowsBack, EdgesOfTheView) {
    struct Case {
        size_t rows, shown, kept, back;
    };
    const Case cases[] = {
        {28, 23, 0, 5},  {28, 23, 3, 5}, {28, 23, 4, 4},  {28, 23, 8, 0},
        {28, 23, 27, 0}, {28, 28, 0, 0}, {10, 20, 0, 0},  {28, 0, 0, 0},
        {28, 1, 0, 27},  {28, 1, 27, 0}, {28, 2, 10, 16},  // a margin of none in two rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(followedRowsBack(c.rows, c.shown, c.kept), c.back)
            << c.rows << " rows, " << c.shown << " shown, row " << c.kept << " kept";
    }
}

}  // namespace
