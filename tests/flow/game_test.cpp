// The program entry up to the deal: title, instructions, registration.
#include "flow/game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "console/screenbuffer.h"
#include "records/journalfile.h"
#include "support/datadir.h"
#include "support/failingkeyboard.h"
#include "support/stopmessage.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"

namespace {

const std::string kTitle =
    "\n\n\n\n\n                        M  U  R  K\n"
    "\n\n\n\n\n               For best results, maximize window\n"
    "                     or view full screen.\n"
    "                  Press [return] when ready\n";

const std::string kMenu =
    "             [1]  Colonel Bramley\n"
    "             [2]  Professor Vane\n"
    "             [3]  Mr. Tully\n"
    "             [4]  Mrs. Kendall\n"
    "             [5]  Miss Fairfax\n"
    "             [6]  Ms. Ashby\n";

const std::string kNamePrompt =
    "\n\n        Please enter player's name (\"X\" to quit, no spaces):  ";
const std::string kCharacterPrompt = "\n        Please enter desired character:  ";

// Every picture is one cell, so the screens around it are easy to read.
class Entry : public testing::Test {
  protected:
    Entry() {
        for (const char* name : {"graphic_murk.dat", "graphic_suspects.dat",
                                 "graphic_protection.dat", "graphic_instructions.dat"}) {
            dir.write(name, "7 80");
        }
    }
    static std::string picture() { return "\n\n\n           " + A(7) + "P" + A(7); }

    DataDir dir;
};

TEST_F(Entry, FirstNameXSaysGoodbye) {
    for (const char* quit : {"X", "x"}) {
        Transcript t(std::string("\nn\n") + quit + "\n\n");
        EXPECT_EQ(runGame(t.console(), 1), 0);
        const std::string out = t.text();
        const std::string expected =
            kTitle + CLS + picture() +
            "\n\n              Do you need instructions (y/n, default yes):  " + CLS + picture() +
            kNamePrompt +
            "\n        So, I guess you don't want to play, then, huh?"
            "\n        Oh well.  Have a nice day!  "
            "\n           ...";
        EXPECT_EQ(out.substr(0, expected.size()), expected);
        EXPECT_EQ(t.keysLeft(), "");
    }
}

TEST_F(Entry, NameBeginningWithXIsAName) {
    Transcript t("\nn\nXavier 1\nx\n");
    runGame(t.console(), 1);
    const std::string out = t.text();
    EXPECT_NE(out.find(kMenu + kCharacterPrompt), std::string::npos);
    EXPECT_EQ(out.find("So, I guess"), std::string::npos);
}

TEST_F(Entry, WrongCharacterAsksAgainAndTakenSuspectAsksForTheName) {
    Transcript t("\nn\nAnn 9 3\nBob 3\n\n\nCid 25\nx\n");
    runGame(t.console(), 1);
    const std::string out = t.text();
    // A wrong digit: the message and the prompt again.
    EXPECT_NE(out.find(kCharacterPrompt + "        Incorrect character choice.\n"
                                          "        Please enter desired character:  "),
              std::string::npos);
    // Suspect 3 is taken: the two lines, then a new screen with the name prompt.
    const std::string taken = kCharacterPrompt +
                              "\n          That character has already been selected."
                              "\n          Press [return] to resubmit data." +
                              CLS + picture() + kNamePrompt;
    EXPECT_NE(out.find(taken), std::string::npos);
    // "25" picks suspect 2, and the 5 becomes the next player's name; its
    // character prompt then reads the "x".
    EXPECT_NE(out.find(kCharacterPrompt + CLS + picture() + kNamePrompt + kMenu),
              std::string::npos);
}

TEST_F(Entry, InstructionsAnswers) {
    // Anything but n or N shows the rules; a RETURN alone answers nothing.
    for (const char* answer : {"n", "N"}) {
        Transcript t(std::string("\n\n   ") + answer + "\nx\n\n");
        runGame(t.console(), 1);
        EXPECT_EQ(t.text().find("THE STORY"), std::string::npos) << answer;
    }
}

TEST_F(Entry, EndOfInputEndsTheGameAtAnyPrompt) {
    for (const char* keys : {"", "\n", "\nn\n", "\nn\nAnn", "\nn\nAnn 1\n"}) {
        Transcript t(keys);
        EXPECT_EQ(runGame(t.console(), 1), 0) << keys;
    }
}

}  // namespace

namespace {

TEST_F(Entry, SixthRegistrationStartsTheGameWithoutAnotherNamePrompt) {
    Transcript t("\nn\nA 1\nB 2\nC 3\nD 4\nE 5\nF 6\n");
    runGame(t.console(), 1);
    const std::string out = t.text();
    size_t prompts = 0;
    for (size_t at = out.find(kNamePrompt); at != std::string::npos;
         at = out.find(kNamePrompt, at + 1)) {
        ++prompts;
    }
    EXPECT_EQ(prompts, 6u);
    // Straight from the sixth character choice to the first private screen.
    EXPECT_NE(out.find(kCharacterPrompt + CLS + picture() +
                       "\n        Will all players but A look away from the screen.\n"),
              std::string::npos);
}

TEST_F(Entry, AnyAnswerButNShowsTheRules) {
    for (const char* answer : {"y", "Y", "q", "0"}) {
        Transcript t(std::string("\n") + answer + "\n");
        runGame(t.console(), 1);
        const std::string out = t.text();
        const std::string question = "(y/n, default yes):  ";
        EXPECT_NE(out.find(question + CLS + picture() + A(1) + "\n\n        THE STORY\n"),
                  std::string::npos)
            << answer;
    }
}

}  // namespace

namespace {

// A file needed only after the win, or the roll itself, stops the game before
// anyone registers, with the diagnostic it would have given at the end.
TEST(EntryStop, AFileNeededLaterStopsTheGameBeforeTheFirstNamePrompt) {
    const struct {
        const char* file;
        bool folder;  // a folder in its place, else missing
        const char* check;
    } cases[] = {
        {"graphic_suspects.dat", false,
         "^check failed: !fin\\.fail\\(\\)[^\n]*graphic_suspects\\.dat"},
        {"graphic_protection.dat", false,
         "^check failed: !fin\\.fail\\(\\)[^\n]*graphic_protection\\.dat"},
        {"graphic_winner.dat", false, "^check failed: !fin\\.fail\\(\\)[^\n]*graphic_winner\\.dat"},
        {"winners.dat", false, "^check failed: !receive\\.fail\\(\\)[^\n]*winners\\.dat"},
        {"winners.dat", true, "^check failed: !receive\\.fail\\(\\)[^\n]*not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DataDir dir;
        dir.remove(c.file);
        if (c.folder) {
            std::filesystem::create_directory(dir.file(c.file));
        }
        Transcript t("\nn\nAnn\n1\nX\n");
        const std::string message = stopMessage([&] { runGame(t.console(), 1); });
        EXPECT_THAT(message, testing::ContainsRegex(c.check));
        EXPECT_NE(t.text().find("Do you need instructions"), std::string::npos);
        EXPECT_EQ(t.text().find("Please enter player's name"), std::string::npos);
    }
}

// An allocation failure while the game waits for keys is no end of input: it
// leaves the game for main's stop (a message and a failure status), and the
// journal stays to be taken up.
TEST(Failure, AnAllocationFailureAtAKeyboardWaitLeavesTheGameAndKeepsTheJournal) {
    DataDir dir;
    Transcript t;
    FailingKeyboard keyboard("\nn\nAnn\n5\nx\n");  // fails at the first private screen
    std::streambuf* old = std::cin.rdbuf(&keyboard);
    GameOptions options;
    options.seed = 1;
    options.journal = true;
    EXPECT_THROW(runGame(t.console(), options), std::bad_alloc);
    std::cin.rdbuf(old);
    std::cin.clear();
    EXPECT_NE(t.text().find("Ann may press [RETURN]"), std::string::npos);
    EXPECT_EQ(journalNames().size(), 1u);
}

// The first name prompt on a terminal with computers asked for: with the aids
// it says who the computers are and what X does; --classic, as it always was.
std::string firstNameScreen(bool classic) {
    DataDir dir;
    dir.write("winners.dat", "");
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.setClassic(classic);
    screen.resize(100, 60);
    screen.assumeCleared(7);
    Console console(screen);
    std::istringstream keys("\nn\n");
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    std::streambuf* oldIn = std::cin.rdbuf(keys.rdbuf());
    GameOptions options;
    options.seed = 3;
    options.computers = "sharp,casual";
    options.classic = classic;
    options.pace = 0;
    runGame(console, options);
    screen.flushPending();
    std::cout.rdbuf(oldOut);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    TerminalScreen terminal(100, 60);
    terminal.feed(sink);
    return terminal.text();
}

TEST(Registration, WithComputersTheAidsSayWhoTheyAreAndWhatXDoes) {
    const std::string aided = firstNameScreen(false);
    EXPECT_NE(aided.find("2 computer players (sharp, casual) take the suspects nobody chooses."),
              std::string::npos)
        << aided;
    const size_t prompt =
        aided.find("Please enter player's name (\"X\" to watch them play, no spaces):");
    ASSERT_NE(prompt, std::string::npos) << aided;
    // The prompt's row leaves room for a name at 80 columns.
    const size_t rowStart = aided.rfind('\n', prompt) + 1;
    const std::string row = aided.substr(rowStart, aided.find('\n', prompt) - rowStart);
    EXPECT_LE(row.find_last_not_of(' ') + 1, 80u - 8u) << row;
    const std::string classic = firstNameScreen(true);
    EXPECT_EQ(classic.find("computer players"), std::string::npos) << classic;
    EXPECT_NE(classic.find("(\"X\" to quit, no spaces):"), std::string::npos);
}

}  // namespace
