// The size notice is laid out at words for the terminal it is shown on.
#include "console/sizenotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/terminalscreen.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The words of the text, whatever the lines and margins.
std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string word; in >> word;) {
        out += word + " ";
    }
    return out;
}

// The characters of the text that are not blanks, in order.
std::string inked(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

size_t longestWord(const std::string& text) {
    std::istringstream in(text);
    size_t longest = 0;
    for (std::string word; in >> word;) {
        longest = std::max(longest, word.size());
    }
    return longest;
}

// Every width from a single column up, at heights from one row to the most a
// seat may give.
TEST(SizeNotice, FitsEveryWidthAndBreaksOnlyBetweenWordsWhereTheyFit) {
    const std::string wide = words(sizeNotice({1000, 10}));
    const size_t longest = longestWord(wide);
    for (int height : {1, 2, 39, 4096}) {
        for (int width = 1; width <= 100; ++width) {
            const std::string sizeShown = std::to_string(width) + " x " + std::to_string(height);
            SCOPED_TRACE(sizeShown);
            const std::string notice = sizeNotice({width, height});
            const std::vector<std::string> lines = linesOf(notice);
            ASSERT_FALSE(lines.empty());
            // The last column stays free, so the terminal never wraps a line;
            // a single column has none to spare.
            const size_t room = static_cast<size_t>(std::max(width - 1, 1));
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(lines[i].size(), room) << "'" << lines[i] << "'";
                // Nothing but blanks on a line is a line wasted; only the
                // margin the cursor waits at, last, is that.
                if (i + 1 < lines.size() && !lines[i].empty()) {
                    EXPECT_NE(lines[i].find_first_not_of(' '), std::string::npos) << i;
                }
            }
            std::string expected = wide;
            expected.replace(expected.find("1000 x 10;"), 10, sizeShown + ";");
            // However narrow, no character is lost or added.
            EXPECT_EQ(inked(notice), inked(expected));
            // The same words as at any width, once the longest fits beside
            // the margin and the free column.
            if (static_cast<size_t>(width) >= longest + 2) {
                EXPECT_EQ(words(notice), expected);
            }
            // A size is broken across lines only where a line cannot hold it.
            const size_t sizesAtMost = std::max(sizeShown.size() + 1, std::strlen("80 x 40"));
            if (static_cast<size_t>(width) >= sizesAtMost + 2) {
                bool shown = false;
                bool needed = false;
                for (const std::string& line : lines) {
                    shown = shown || line.find(sizeShown + ";") != std::string::npos;
                    needed = needed || line.find("80 x 40") != std::string::npos;
                }
                EXPECT_TRUE(shown) << notice;
                EXPECT_TRUE(needed) << notice;
            }
        }
    }
    // A wide terminal that is too short lays the words out as at any width.
    EXPECT_EQ(words(sizeNotice({200, 39})),
              std::string(wide).replace(wide.find("1000 x 10;"), 10, "200 x 39;"));
}

TEST(SizeNotice, NamesTheScrollKeysAndHowToGoOn) {
    const std::string notice = words(sizeNotice({20, 10}));
    for (const char* key :
         {"PgUp", "PgDn", "Shift-Up", "Shift-Down);", "Home", "End", "RETURN", "Enlarge"}) {
        EXPECT_NE(notice.find(std::string(" ") + key + " "), std::string::npos) << key;
    }
}

TEST(SizeNotice, ReadsAsBeforeOnAWideTerminal) {
    const std::vector<std::string> lines = linesOf(sizeNotice({80, 24}));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "        This terminal is 80 x 24; Murk needs at least 80 x 40");
    EXPECT_EQ(lines[3], "        to show the board with its menus.");
    // The cursor waits at the margin below the text.
    EXPECT_EQ(sizeNotice({80, 24}).substr(sizeNotice({80, 24}).size() - 10), "\n\n        ");
}

// Sent to a terminal as it is, the notice stands alone from the top left of
// a screen that showed something else.
TEST(SizeNotice, AsBytesItReplacesTheScreenOnATerminal) {
    const auto trimmed = [](std::string text) {
        return text.substr(0, text.find_last_not_of('\n') + 1);
    };
    for (TerminalSize size : {TerminalSize{24, 30}, TerminalSize{79, 24}, TerminalSize{40, 20}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TerminalScreen terminal(size.width, size.height);
        terminal.feed("\x1b[31mold picture\r\nand more");
        terminal.feed(sizeNoticeScreen(size));
        std::string expected;
        for (const std::string& line : linesOf(sizeNotice(size))) {
            expected += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
        }
        EXPECT_EQ(trimmed(terminal.text()), trimmed(expected));
    }
}

}  // namespace
