// The eight rules pages: headings, colours, layout of the text and the waits.
#include "screens/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/datadir.h"
#include "support/transcript.h"
#include "table/reads.h"

namespace {

const std::string kRule = "        =============================================================\n";

// A one-cell picture, so that each page's own text is easy to find.
class Rules : public testing::Test {
  protected:
    // Attribute 7 and character code 80, a P. Written in the constructor, so the file is there
    // before a test calls showRules.
    Rules() { dir.write("graphic_instructions.dat", "7 80"); }
    // What showRules prints ahead of each page's text: three line ends, eleven spaces of
    // indentation, then the cell and the return to attribute 7. Tests cut exactly this length off
    // a page before they split it.
    static std::string picture() { return "\n\n\n           " + A(7) + "P" + A(7); }

    // The pages of a run with enough RETURNs for all of them.
    std::vector<std::string> pages() {
        Transcript t(std::string(8, '\n'));
        showRules(t.table());
        EXPECT_EQ(t.console().attribute(), 7);
        const std::string out = t.text();
        std::vector<std::string> result;
        size_t start = 0;
        // The clears separate the pages, so n clears give n + 1 pages: seven clears, eight pages.
        // The markers themselves are left out of the result.
        for (size_t cls = out.find(CLS); cls != std::string::npos; cls = out.find(CLS, start)) {
            result.push_back(out.substr(start, cls - start));
            start = cls + CLS.size();
        }
        // No clear follows the last page, so the loop cannot add it.
        result.push_back(out.substr(start));
        return result;
    }

    DataDir dir;
};

// A page's text split at its attribute markers.
struct Piece {
    int attribute;
    std::string text;
};

// Reads markers of the form ESC [A number ] and gives each the text up to the next marker or the
// end of the page. The key [R] in 13 followed by "oll" in 7 becomes {13, "[R]"}, {7, "oll"}. Text
// ahead of the first marker is dropped, so callers cut the picture off first.
std::vector<Piece> runs(const std::string& page) {
    std::vector<Piece> result;
    const std::string intro = "\x1b[A";
    for (size_t at = page.find(intro); at != std::string::npos;) {
        const size_t close = page.find(']', at);
        const int attribute = std::stoi(page.substr(at + intro.size(), close - at - intro.size()));
        const size_t next = page.find(intro, close);
        const size_t stop = next == std::string::npos ? page.size() : next;
        result.push_back({attribute, page.substr(close + 1, stop - close - 1)});
        at = next;
    }
    return result;
}

// Lines without their line ends; "a\n\nb\n" gives "a", "" and "b". The text must stop at a line
// end: a remainder fails the check below and is not returned. Empty text gives no lines and
// passes.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

struct PageLayout {
    const char* heading;
    int headingAttribute;
    // Also decides where the body starts: at the third piece with a rule line, at the second
    // without.
    bool ruleLine;
    std::vector<int> attributes;  // after the picture, in order
    std::vector<int> paragraphs;  // lines of each paragraph, sub-headings left out
    bool endsWithEmptyLine;
};

// In page order, since the tests pair kLayout[p] with the p-th page. In GAME PLAY the first four
// 13s are the keys R, P, S and A, the 4 is the sub-heading ROLLING, and the last four 13s are U,
// D, L and R; each returns to 7.
const PageLayout kLayout[] = {
    {"THE STORY", 1, true, {1, 10, 7}, {5, 5, 3}, true},
    {"THE SETUP", 1, true, {1, 10, 7}, {5, 13, 4}, true},
    {"GAME PLAY",
     1,
     true,
     {1, 10, 7, 13, 7, 13, 7, 13, 7, 13, 7, 4, 7, 13, 7, 13, 7, 13, 7, 13, 7},
     {1, 3, 8},
     true},
    {"SECRET PASSAGES", 4, false, {4, 7, 4, 7}, {6, 4}, true},
    {"MAKING A SUGGESTION", 1, true, {1, 10, 7, 9, 7}, {4, 3, 4, 2, 3}, false},
    {"PROVING A SUGGESTION TRUE OR FALSE", 1, true, {1, 10, 7}, {8}, false},
    {"MAKING AN ACCUSATION", 1, true, {1, 10, 7, 4, 7}, {4, 2, 1, 3}, false},
    {"WINNING", 1, true, {1, 10, 7}, {5, 1}, true},
};

TEST_F(Rules, EachPageHasItsPictureHeadingRuleAndColours) {
    const std::vector<std::string> all = pages();
    ASSERT_EQ(all.size(), 8u);
    for (size_t p = 0; p < all.size(); ++p) {
        const PageLayout& layout = kLayout[p];
        SCOPED_TRACE(layout.heading);
        ASSERT_EQ(all[p].substr(0, picture().size()), picture());
        const std::vector<Piece> page = runs(all[p].substr(picture().size()));
        std::vector<int> attributes;
        for (const Piece& run : page) {
            attributes.push_back(run.attribute);
        }
        EXPECT_EQ(attributes, layout.attributes);
        ASSERT_GE(page.size(), 2u);
        EXPECT_EQ(page[0].text, std::string("\n\n        ") + layout.heading + "\n");
        EXPECT_EQ(page[0].attribute, layout.headingAttribute);
        if (layout.ruleLine) {
            EXPECT_EQ(page[1].text, kRule);
        }
        EXPECT_EQ(page.back().attribute, 7);
    }
}

TEST_F(Rules, BodyTextIsLaidOutInParagraphs) {
    const std::vector<std::string> all = pages();
    ASSERT_EQ(all.size(), 8u);
    for (size_t p = 0; p < all.size(); ++p) {
        const PageLayout& layout = kLayout[p];
        SCOPED_TRACE(layout.heading);
        const std::vector<Piece> page = runs(all[p].substr(picture().size()));
        // The body without heading, rule line and sub-headings; lines of the
        // example keep their own indentation.
        std::string body;
        // Kept apart so that the line checks know which lines take the deeper indent; the same
        // text goes into the body as well.
        std::vector<std::string> exampleLines;
        for (size_t r = layout.ruleLine ? 2 : 1; r < page.size(); ++r) {
            // Attribute 4 marks a sub-heading here. The SECRET PASSAGES heading has it too, but it
            // is the first piece and the loop starts after it.
            if (page[r].attribute == 4) {
                EXPECT_EQ(page[r].text.substr(0, 8), "        ");
                EXPECT_EQ(page[r].text.back(), '\n');
                EXPECT_EQ(page[r].text.find('\n'), page[r].text.size() - 1) << "one line";
                continue;
            }
            if (page[r].attribute == 9) {
                for (const std::string& line : linesOf(page[r].text)) {
                    exampleLines.push_back(line);
                }
            }
            // Joining the pieces makes lines whole again that a coloured key had split, so width
            // and indent are measured on what the reader sees.
            body += page[r].text;
        }
        const std::vector<std::string> lines = linesOf(body);
        std::vector<int> paragraphs;
        int inParagraph = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.empty()) {
                if (inParagraph > 0) {
                    paragraphs.push_back(inParagraph);
                }
                inParagraph = 0;
                continue;
            }
            ++inParagraph;
            const bool example =
                std::find(exampleLines.begin(), exampleLines.end(), line) != exampleLines.end();
            const size_t indent = example ? 14 : 8;
            EXPECT_EQ(line.find_first_not_of(' '), indent) << line;
            EXPECT_LE(line.size(), 70u) << line;
            // Only the last line of a paragraph may be short; the others must reach 58 columns,
            // which shows that the text is filled. The size test comes first and keeps lines[i +
            // 1] in range.
            const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].empty();
            if (!lastOfParagraph) {
                EXPECT_GE(line.size(), 58u) << line;
            }
        }
        // A body that does not end in an empty line leaves its last paragraph still open here.
        if (inParagraph > 0) {
            paragraphs.push_back(inParagraph);
        }
        EXPECT_EQ(paragraphs, layout.paragraphs);
        EXPECT_EQ(!lines.empty() && lines.back().empty(), layout.endsWithEmptyLine);
        // One empty line between paragraphs; the last page is the exception.
        EXPECT_EQ(body.find("\n\n\n") == std::string::npos, p != 7);
    }
}

TEST_F(Rules, GivenLinesStandAsWritten) {
    const std::vector<std::string> all = pages();
    ASSERT_EQ(all.size(), 8u);
    // Colour changes fall inside words, and the blank before the second line end belongs to the
    // text, so the passage is matched byte for byte with its markers.
    const std::string keys1 =
        "        To start your turn, choose from the presented menu either\n"
        "        to " +
        A(13) + "[R]" + A(7) + "oll the die, use the secret " + A(13) + "[P]" + A(7) +
        "assage, make a \n        " + A(13) + "[S]" + A(7) +
        "uggestion (if applicable), or make an " + A(13) + "[A]" + A(7) + "ccusation.\n\n" + A(4) +
        "        ROLLING\n";
    const std::string keys2 = A(4) + "        ROLLING\n" + A(7) +
                              "        When you roll the die, you can move any number of spaces "
                              "from\n        1 to 6.  You may move " +
                              A(13) + "[U]" + A(7) + "p, " + A(13) + "[D]" + A(7) + "own, " +
                              A(13) + "[L]" + A(7) + "eft, and " + A(13) + "[R]" + A(7) +
                              "ight, \n";
    EXPECT_NE(all[2].find(keys1), std::string::npos);
    EXPECT_NE(all[2].find(keys2), std::string::npos);
    // The first body line comes before the key lines, in the same colour.
    EXPECT_NE(all[2].find(kRule + A(7) + "        "), std::string::npos);

    const std::string disprove = "        \"I cannot disprove your suggestion!\"\n";
    EXPECT_EQ(all[5].substr(all[5].size() - disprove.size()), disprove);

    EXPECT_NE(
        all[6].find("        But remember:  You may only make ONE Accusation during a game.\n\n" +
                    A(4) + "        IF YOUR ACCUSATION IS INCORRECT\n" + A(7)),
        std::string::npos);

    // The first of the five line ends closes the sentence, the other four are empty lines; this
    // gap is why page 8 is the exception in the paragraph test.
    const std::string closing =
        ".\n\n\n\n\n        And now, gird up your loins and prepare to play...MURK!\n\n";
    EXPECT_EQ(all[7].substr(all[7].size() - closing.size()), closing);

    // Page 2 names the turn order as the game plays it.
    std::string setup = all[1];
    // Undoes the line breaks, nine characters each, so that a name split over two lines, "Col."
    // and "Bramley", is found as one.
    for (size_t at = setup.find("\n        "); at != std::string::npos;
         at = setup.find("\n        ", at)) {
        setup.replace(at, 9, " ");
    }
    const std::vector<std::string> order = {"Miss Fairfax", "Col. Bramley", "Ms. Ashby",
                                            "Mr. Tully",    "Mrs. Kendall", "Prof. Vane"};
    size_t at = 0;
    for (const std::string& name : order) {
        // Each search starts where the previous name was found, so the names must appear in this
        // order.
        at = setup.find(name, at);
        ASSERT_NE(at, std::string::npos) << name;
    }
    EXPECT_EQ(setup.find("Mrs. Ashby"), std::string::npos);
    EXPECT_EQ(setup.find("Ms. Kendall"), std::string::npos);
}

// The first page reads two characters, pages 2 to 7 one each, the last none;
// the screen is cleared after every wait. Running out of keys after k of them
// shows where each read falls.
TEST_F(Rules, WaitsOncePerPageAndClearsBetweenPages) {
    for (int keys = 0; keys <= 9; ++keys) {
        SCOPED_TRACE(keys);
        Transcript t(std::string(static_cast<size_t>(keys), '\n'));
        bool ended = false;
        try {
            showRules(t.table());
        } catch (const InputEnded&) {
            ended = true;
        }
        const std::string out = t.text();
        int clears = 0;
        for (size_t at = out.find(CLS); at != std::string::npos; at = out.find(CLS, at + 1)) {
            ++clears;
        }
        int shown = 0;
        for (size_t at = out.find(picture()); at != std::string::npos;
             at = out.find(picture(), at + 1)) {
            ++shown;
        }
        // With 0 or 1 keys the first wait is not over and one page shows; with 2 the second page
        // appears, and with 8 or more all eight. A page follows each clear, so there is one clear
        // fewer than pages.
        const int expected = std::max(1, std::min(keys, 8));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(clears, expected - 1);
        EXPECT_EQ(ended, keys < 8);
        if (!ended) {
            EXPECT_EQ(t.keysLeft(), std::string(static_cast<size_t>(keys - 8), '\n'));
            EXPECT_EQ(out.substr(out.size() - 7), "MURK!\n\n") << "nothing after the last page";
        }
    }
}

}  // namespace
