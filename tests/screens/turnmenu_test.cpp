/*
 * Runs the turn menu on scripted keys and compares its return value, the exact screen text and the
 * keys it left unread. Each case builds a fresh player and transcript, sets the option flags and
 * the table's aids before the call, and then checks the row count the menu reports against the
 * lines it printed. A last test lets the input run out in the middle of the choice.
 */
#include "screens/turnmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/player.h"
#include "support/transcript.h"
#include "table/reads.h"

namespace {

const std::string kHeader = "        Please choose one of the following:\n";
const std::string kRoll = "             [R]oll the die\n";
const std::string kPassage = "             Secret [P]assage\n";
const std::string kSuggest = "             Make a [S]uggestion\n";
const std::string kAccuse = "             Make an [A]ccusation\n";
const std::string kEnd = "             [E]nd Turn\n";
// Offered only with the aids in play; this line and the next then stand between the accusation and
// the end of the turn.
const std::string kCards = "             [C]ards and code sheet\n";
const std::string kLog = "             [L]og of the game\n";
const std::string kPrompt = "        Selection:  ";
const std::string kInvalid = "        Invalid Choice.\n";

struct MenuCase {
    const char* name;
    bool canRoll;
    bool canUsePassage;
    bool canSuggest;
    std::string keys;
    // Upper case whichever case was typed.
    char result;
    std::string screen;
    // What the menu did not read. It takes the choice alone, so "R\n" leaves the line end.
    std::string keysLeft;
    bool aids = false;  // Table::aidsInPlay
};

TEST(TurnMenu, Cases) {
    const std::string all = kHeader + kRoll + kPassage + kSuggest + kAccuse + kEnd;
    // Accusation and end of turn depend on no flag, so these remain with all of them off.
    const std::string none = kHeader + kAccuse + kEnd;
    const std::vector<MenuCase> cases = {
        {"every option", true, true, true, "R\n", 'R', all + kPrompt, "\n"},
        {"lower case roll", true, false, false, "r\n", 'R',
         kHeader + kRoll + kAccuse + kEnd + kPrompt, "\n"},
        {"lower case passage", false, true, false, "p\n", 'P',
         kHeader + kPassage + kAccuse + kEnd + kPrompt, "\n"},
        {"lower case suggestion", false, false, true, "s\n", 'S',
         kHeader + kSuggest + kAccuse + kEnd + kPrompt, "\n"},
        {"lower case accusation", false, false, false, "a\n", 'A', none + kPrompt, "\n"},
        {"lower case end", false, false, false, "e\n", 'E', none + kPrompt, "\n"},
        {"an option not offered is an invalid choice", true, false, true, "p\nE\n", 'E',
         kHeader + kRoll + kSuggest + kAccuse + kEnd + kPrompt + kInvalid + kPrompt, "\n"},
        {"a key that names no option", true, true, true, "x\n?\na", 'A',
         all + kPrompt + kInvalid + kPrompt + kInvalid + kPrompt, ""},
        {"RETURN alone keeps waiting", false, false, true, "\n\n   s\n", 'S',
         kHeader + kSuggest + kAccuse + kEnd + kPrompt, "\n"},
        {"the rest of the line stays for the next read", true, false, false, "ra\n", 'R',
         kHeader + kRoll + kAccuse + kEnd + kPrompt, "a\n"},
        {"all flags off", false, false, false, "R\nr\nP\nS\ns\ne\n", 'E',
         none + kPrompt + kInvalid + kPrompt + kInvalid + kPrompt + kInvalid + kPrompt + kInvalid +
             kPrompt + kInvalid + kPrompt,
         "\n"},
        {"with the aids, the cards and the log", false, false, true, "l\n", 'L',
         kHeader + kSuggest + kAccuse + kCards + kLog + kEnd + kPrompt, "\n", true},
        {"with the aids, upper case", true, false, false, "L\n", 'L',
         kHeader + kRoll + kAccuse + kCards + kLog + kEnd + kPrompt, "\n", true},
        {"with the aids, the cards", false, false, false, "c\n", 'C',
         kHeader + kAccuse + kCards + kLog + kEnd + kPrompt, "\n", true},
        {"without them neither is offered", false, false, false, "L\nC\ne\n", 'E',
         none + kPrompt + kInvalid + kPrompt + kInvalid + kPrompt, "\n"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.setCharacter("Ann", 1, true);
        player.canRoll = c.canRoll;
        player.canUsePassage = c.canUsePassage;
        player.canSuggest = c.canSuggest;
        Transcript t(c.keys);
        // Set before both calls, since the lines shown and the rows reported must agree on the
        // aids.
        t.table().setAidsInPlay(c.aids);
        EXPECT_EQ(turnMenu(t.table(), player), c.result);
        // Exact text: the menu sets no attribute and clears nothing.
        EXPECT_EQ(t.text(), c.screen);
        EXPECT_EQ(t.keysLeft(), c.keysLeft);
        // The rows it says it takes: its lines up to the first prompt, and
        // the prompt's.
        const std::string first = t.text().substr(0, t.text().find(kPrompt));
        // With every option the header and five choices make six line ends, and the prompt's row
        // makes seven. Invalid choices come after the first prompt and do not count.
        EXPECT_EQ(turnMenuRows(t.table(), player),
                  static_cast<int>(std::count(first.begin(), first.end(), '\n')) + 1);
    }
}

TEST(TurnMenu, EndedInputIsNotAskedAgain) {
    Player player;
    // The x is refused, the menu asks again, and the line end alone is no choice, so the input
    // runs out. The exception must leave turnMenu instead of being taken for one more invalid
    // choice.
    Transcript t("x\n");
    EXPECT_THROW(turnMenu(t.table(), player), InputEnded);
}

}  // namespace
