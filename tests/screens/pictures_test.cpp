// The shipped pictures: well formed, narrow enough for an 80-column terminal
// with their indentation, and short enough for the text that follows them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/datadir.h"

namespace {

constexpr long kRowEnd = -100;
constexpr long kCaption = -10;
constexpr long kWinnerName = -11;
constexpr long kWinnerColour = -1;
constexpr int kCaptionWidth = 17;  // "    THE WINNER IS"
// Room kept for the winner's name: "    " name "!!!".
constexpr int kNameAllowance = 4 + 20 + 3;
constexpr int kScreenWidth = 80;

struct Shipped {
    const char* file;
    int indent;
    int maxRows;
    // The text after the picture starts on a row of its own only after a row end.
    bool endsWithRowEnd;
    bool winner;
};

// The row budgets leave room for what each screen writes below its picture.
const Shipped kPictures[] = {
    {"graphic_murk.dat", 11, 9, false, false},
    // Followed by the name prompt, the six-line suspect menu and the
    // character prompt on one 25-row screen.
    {"graphic_suspects.dat", 11, 6, false, false},
    // Followed by up to 24 lines of code sheet; the dealt cards' heading
    // follows it directly, so it must end its last row.
    {"graphic_protection.dat", 11, 6, true, false},
    // Followed by up to 25 lines of rules text.
    {"graphic_instructions.dat", 11, 5, false, false},
    {"graphic_winner.dat", 19, 10, false, true},
};

struct Drawing {
    std::vector<int> rowWidths;
    bool endsWithRowEnd = false;
    bool usesCaption = false;
    bool usesName = false;
    bool usesWinnerColour = false;
    std::vector<std::string> faults;
};

Drawing parse(const std::string& text, bool winner) {
    Drawing d;
    std::istringstream in(text);
    std::vector<long> numbers;
    for (std::string word; in >> word;) {
        const size_t digits = word[0] == '-' ? 1 : 0;
        if (word.size() == digits ||
            word.find_first_not_of("0123456789", digits) != std::string::npos) {
            d.faults.push_back("not a number: " + word);
            return d;
        }
        numbers.push_back(std::stol(word));
    }
    int width = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const long lead = numbers[i];
        d.endsWithRowEnd = lead == kRowEnd;
        if (lead == kRowEnd) {
            d.rowWidths.push_back(width);
            width = 0;
            continue;
        }
        if (winner && lead == kCaption) {
            d.usesCaption = true;
            width += kCaptionWidth;
            continue;
        }
        if (winner && lead == kWinnerName) {
            d.usesName = true;
            width += kNameAllowance;
            continue;
        }
        if (i + 1 == numbers.size()) {
            d.faults.push_back("a lead value without its character code at the end");
            break;
        }
        const long code = numbers[++i];
        if (lead == kWinnerColour && winner) {
            d.usesWinnerColour = true;
            // The winner's colour is a foreground only: a blank would not show.
            if (code == 32 || code == 0 || code == 255) {
                d.faults.push_back("a blank in the winner's colour");
            }
        } else if (lead < 0 || lead > 255) {
            // Outside the winner's picture -1, -10 and -11 land here too.
            d.faults.push_back("attribute out of range: " + std::to_string(lead));
        }
        if (code < 0 || code > 255 || code == '\n') {
            d.faults.push_back("character code that breaks the row: " + std::to_string(code));
        }
        ++width;
    }
    if (!d.endsWithRowEnd) {
        d.rowWidths.push_back(width);
    }
    return d;
}

std::string readShipped(const std::string& name) {
    std::ifstream in(shippedDataDir() + "/" + name);
    EXPECT_TRUE(in.is_open()) << name;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(Pictures, EveryShippedPictureIsWellFormedAndFits) {
    for (const Shipped& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        const Drawing d = parse(readShipped(picture.file), picture.winner);
        EXPECT_TRUE(d.faults.empty()) << d.faults.front();
        ASSERT_FALSE(d.rowWidths.empty());
        EXPECT_LE(static_cast<int>(d.rowWidths.size()), picture.maxRows);
        for (size_t row = 0; row < d.rowWidths.size(); ++row) {
            EXPECT_LE(d.rowWidths[row], kScreenWidth - picture.indent - 1) << "row " << row + 1;
        }
        EXPECT_EQ(d.endsWithRowEnd, picture.endsWithRowEnd);
        EXPECT_EQ(d.usesCaption, picture.winner);
        EXPECT_EQ(d.usesName, picture.winner);
        EXPECT_EQ(d.usesWinnerColour, picture.winner);
    }
}

}  // namespace
