// The size notice is laid out at words for the terminal it is shown on.
#include "console/sizenotice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

TEST(SizeNotice, FitsTheWidthAndBreaksOnlyBetweenWords) {
    struct Case {
        TerminalSize size;
        const char* sizeShown;
    };
    const Case cases[] = {
        {{20, 12}, "20 x 12"}, {{40, 30}, "40 x 30"},   {{60, 24}, "60 x 24"},
        {{79, 50}, "79 x 50"}, {{200, 39}, "200 x 39"},
    };
    const std::string wide = words(sizeNotice({1000, 10}));
    for (const Case& c : cases) {
        const std::string notice = sizeNotice(c.size);
        const std::vector<std::string> lines = linesOf(notice);
        for (const std::string& line : lines) {
            // The last column stays free, so the terminal never wraps a line.
            EXPECT_LT(line.size(), static_cast<size_t>(c.size.width))
                << c.sizeShown << ": '" << line << "'";
        }
        // The same words as at any width, only the size differs.
        std::string expected = wide;
        expected.replace(expected.find("1000 x 10;"), 10, std::string(c.sizeShown) + ";");
        EXPECT_EQ(words(notice), expected) << c.sizeShown;
        // A size is never broken across lines.
        bool shown = false;
        bool needed = false;
        for (const std::string& line : lines) {
            shown = shown || line.find(std::string(c.sizeShown) + ";") != std::string::npos;
            needed = needed || line.find("80 x 40") != std::string::npos;
        }
        EXPECT_TRUE(shown) << notice;
        EXPECT_TRUE(needed) << notice;
    }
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

}  // namespace
