// A screen taller than the terminal, looked at through the view keys.
#include "console/modelwriter.h"

#include <gtest/gtest.h>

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
    TerminalScreen terminal{kWidth, kHeight};

    Fixture() {
        writer.resize(kWidth, kHeight);
        writer.assumeCleared(7);
    }
    void paint() {
        std::string out;
        writer.paint(out);
        terminal.feed(out);
    }
};

TEST(ModelWriter, TheViewKeysMoveOverATallScreenAndTheLastRowSaysWhereMoreIs) {
    Fixture f;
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

}  // namespace
