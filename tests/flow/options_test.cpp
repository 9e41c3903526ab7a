/*
 * Checks how command-line arguments become Options or a one-line problem, what the help text says,
 * and how letters replace the faces of the tokens. Most parsing tests go through parse, which uses
 * the game's own table of options; a small table, kWithValue, tests values and help layout apart
 * from it. The token tests first compare single board spaces drawn both ways, then play a scripted
 * game and search its transcript.
 */
#include "flow/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/boardspace.h"
#include "board/looks.h"
#include "flow/game.h"
#include "support/datadir.h"
#include "support/handboard.h"
#include "support/transcript.h"

namespace {

// What one call of parseOptions gave: its result and the two objects it filled in. The options are
// kept on failure too, since some tests look at what was set before the reading stopped.
struct Parsed {
    bool ok;
    Options options;
    std::string problem;
};

// Puts the program name in front, because parseOptions takes argc and argv as main gets them. The
// vector is a copy, so the caller's list stays as it was for use in failure messages.
Parsed parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "murk");
    Parsed parsed{};
    parsed.ok = parseOptions(static_cast<int>(arguments.size()), arguments.data(), parsed.options,
                             parsed.problem);
    return parsed;
}

TEST(ParseOptions, KnownArgumentsInAnyOrder) {
    struct Case {
        std::vector<const char*> arguments;
        bool charsetChosen;
        Charset charset;
        bool letters;
        // The default lets the rows that do not mention --classic leave this out.
        bool classic = false;
    };
    const Case cases[] = {
        {{}, false, Charset::Utf8, false},
        {{"--ascii"}, true, Charset::Ascii, false},
        {{"--utf8"}, true, Charset::Utf8, false},
        {{"--letters", "--ascii"}, true, Charset::Ascii, true},
        {{"--ascii", "--utf8"}, true, Charset::Utf8, false},  // the last one counts
        {{"--utf8", "--letters", "--ascii"}, true, Charset::Ascii, true},
        {{"--letters", "--letters"}, false, Charset::Utf8, true},
        {{"--classic", "--letters"}, false, Charset::Utf8, true, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) {
            shown += std::string(" ") + argument;
        }
        const Parsed p = parse(c.arguments);
        ASSERT_TRUE(p.ok) << shown << ": " << p.problem;
        EXPECT_EQ(p.options.charsetChosen, c.charsetChosen) << shown;
        // Where no argument chose a charset, the Utf8 in the row is only a filler and is not
        // compared.
        if (c.charsetChosen) {
            EXPECT_EQ(p.options.charset, c.charset) << shown;
        }
        EXPECT_EQ(p.options.game.letters, c.letters) << shown;
        EXPECT_EQ(p.options.game.classic, c.classic) << shown;
    }
}

// The wrong argument has to be the last of its row, as back() is what the message must quote. The
// rows show that case and dashes count, that short options cannot be joined as in -hV, and that a
// plain switch takes no value: --letters=yes is quoted whole.
TEST(ParseOptions, AnythingElseIsNamedInOneLine) {
    for (const std::vector<const char*>& arguments :
         std::vector<std::vector<const char*>>{{"--bogus"},
                                               {"--letters", "-x"},
                                               {"ascii"},
                                               {"--ASCII"},
                                               {""},
                                               {"--letters=yes"},
                                               {"-hV"},
                                               {"--utf8", "--"}}) {
        const Parsed p = parse(arguments);
        const std::string wrong = arguments.back();
        EXPECT_FALSE(p.ok) << wrong;
        EXPECT_NE(p.problem.find("'" + wrong + "'"), std::string::npos) << p.problem;
        EXPECT_EQ(p.problem.find('\n'), std::string::npos) << p.problem;
    }
}

TEST(ParseOptions, ComputersAndPaceTakeTheirValues) {
    struct Case {
        std::vector<const char*> arguments;
        // The value is kept as the text that was typed, a count or a list of kinds; parsing checks
        // it but does not turn it into a number.
        const char* computers;
        // 333 is the pace when no --pace is given.
        int pace;
    };
    const Case cases[] = {
        {{"--computer", "3"}, "3", 333},
        {{"--computer", "sharp,casual", "--pace", "0"}, "sharp,casual", 0},
        {{"--pace", "1000", "--computer", "casual"}, "casual", 1000},
        {{"--computer", "6"}, "6", 333},
        {{"--computer", "sharp,sharp,casual,casual,sharp,casual"},
         "sharp,sharp,casual,casual,sharp,casual",
         333},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.arguments);
        ASSERT_TRUE(p.ok) << c.computers << ": " << p.problem;
        EXPECT_EQ(p.options.game.computers, c.computers);
        EXPECT_EQ(p.options.game.pace, c.pace) << c.computers;
    }
}

// The counterpart of the test above: 6 computers pass there, 7 or a list of seven are refused
// here. The 21-digit count is more than 64 bits hold and has to end in a problem like the others,
// not in a wrapped number or an exception.
TEST(ParseOptions, BadComputersOrPaceAreOneLine) {
    for (const std::vector<const char*>& arguments : std::vector<std::vector<const char*>>{
             {"--computer"},
             {"--computer", "0"},
             {"--computer", "7"},
             {"--computer", "123456789012345678901"},
             {"--computer", "sharp,"},
             {"--computer", "Sharp"},
             {"--computer", "sharp,clever"},
             {"--computer", ""},
             {"--computer", "sharp,sharp,sharp,sharp,sharp,sharp,casual"},
             {"--computer", "-2"},
             {"--pace"},
             {"--pace", "-1"},
             {"--pace", "fast"},
             {"--pace", "100000"},
             {"--computer", "2", "--pace", "1e3"}}) {
        const Parsed p = parse(arguments);
        EXPECT_FALSE(p.ok) << arguments.back();
        EXPECT_FALSE(p.problem.empty()) << arguments.back();
        // The wording is left open; what counts is that there is a message and that it stays on
        // one line.
        EXPECT_EQ(p.problem.find('\n'), std::string::npos) << p.problem;
    }
}

TEST(ParseOptions, AnArgumentIsShownWithItsControlBytesEscaped) {
    // The bytes 0x1b and 0x9b are control codes to a terminal, and ESC [2J would clear the screen
    // if the message printed it raw. Each must come out as four visible characters, such as \x1b,
    // while the printable [2J stays.
    const Parsed p = parse({"--\x1b[2J\x9b", "--letters"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.problem, "unknown argument '--\\x1b[2J\\x9b' (try 'murk --help')");
}

// Arguments are read from left to right up to the first help, version or error. So -V before -h
// sets version alone, and --bogus before --help fails with help still unset.
TEST(ParseOptions, HelpAndVersionEndTheReading) {
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
        bool help;
        bool version;
    };
    const Case cases[] = {
        {{"--help"}, true, true, false},
        {{"-h"}, true, true, false},
        {{"--version"}, true, false, true},
        {{"-V"}, true, false, true},
        {{"--letters", "--help", "--bogus"}, true, true, false},  // what follows is not read
        {{"--bogus", "--help"}, false, false, false},
        {{"-V", "-h"}, true, false, true},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.arguments);
        EXPECT_EQ(p.ok, c.ok) << c.arguments.front() << ": " << p.problem;
        EXPECT_EQ(p.options.help, c.help) << c.arguments.front();
        EXPECT_EQ(p.options.version, c.version) << c.arguments.front();
    }
}

// A table with an option that takes a value, as the game's own will.
const std::vector<OptionEntry> kWithValue = {
    {"--pace", nullptr, "MS", "milliseconds\n",
     [](Options& o, const std::string& value, std::string& problem) {
         // Every character is checked because std::stoi would read "9\x1b" as 9, and would throw
         // on text without a leading number.
         if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
             // Only the reason is given here; parseOptions puts the quoted argument in front, as
             // in "'--pace 9\x1b' will not do: ...", with the control byte escaped.
             problem = "not a number of milliseconds";
             return false;
         }
         o.game.pace = std::stoi(value);
         return true;
     }},
    {"--letters", nullptr, nullptr, "letters\n",
     [](Options& o, const std::string&, std::string&) {
         o.game.letters = true;
         return true;
     }},
};

// A required value is the next argument whatever it looks like: in "--pace --letters" the second
// word is taken as the value and refused, so letters stays false. In "--letters --pace" the switch
// has already been applied when the missing value is found.
TEST(ParseOptions, AnOptionWithAValueTakesItFromTheNextArgumentOrAfterAnEqualsSign) {
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
        int pace;
        bool letters;
        // The start of the expected message, not all of it.
        const char* problem;
    };
    const Case cases[] = {
        {{"--pace", "50"}, true, 50, false, ""},
        {{"--pace=70", "--letters"}, true, 70, true, ""},
        {{"--pace", "--letters"},
         false,
         333,
         false,
         "'--pace --letters' will not do: not a number"},
        {{"--letters", "--pace"}, false, 333, true, "'--pace' needs a value (MS)"},
        {{"--pace="}, false, 333, false, "'--pace=' will not do"},
        {{"--pace", "9\x1b"}, false, 333, false, "'--pace 9\\x1b' will not do"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> arguments = c.arguments;
        arguments.insert(arguments.begin(), "murk");
        Options options;
        std::string problem;
        // Calls the overload that takes a table, which parse does not use, so the program name has
        // to be added here as well.
        const bool ok = parseOptions(kWithValue, static_cast<int>(arguments.size()),
                                     arguments.data(), options, problem);
        const std::string shown = c.arguments.front();
        EXPECT_EQ(ok, c.ok) << shown << ": " << problem;
        EXPECT_EQ(options.game.pace, c.pace) << shown;
        EXPECT_EQ(options.game.letters, c.letters) << shown;
        EXPECT_EQ(problem.find(c.problem), 0u) << shown << ": " << problem;
    }
}

TEST(HelpText, ListsEveryOptionOfTheTableWithItsHelpAligned) {
    const std::string help = helpText(kWithValue, "/home/ann/.local/share/murk");
    // The help of each option starts after 17 characters: 2 spaces, then the option padded to 15.
    // Both "--pace MS" and "--letters" have 9, so 6 spaces follow; "-V, --version" has 13 and gets
    // 2.
    EXPECT_NE(help.find("\n  --pace MS      milliseconds\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --letters      letters\n"), std::string::npos) << help;
    const std::string game = helpText("");
    for (const char* line :
         {"\n  --utf8         draw with UTF-8", "\n  --ascii        draw with plain ASCII",
          "\n                 (by default the locale's", "\n  --letters      show each",
          "\n  -h, --help     show this text\n", "\n  -V, --version  show the version\n"}) {
        EXPECT_NE(game.find(line), std::string::npos) << line;
    }
    size_t longest = 0;
    // Goes from newline to newline, and relies on the text ending in one, so that every find
    // succeeds and at finishes at the size of the text.
    for (size_t at = 0, end; at < game.size(); at = end + 1) {
        end = game.find('\n', at);
        longest = std::max(longest, end - at);
    }
    EXPECT_LT(longest, 80u) << game;
}

TEST(HelpText, NamesThePlayersFolderWithItsControlBytesEscaped) {
    const std::string help = helpText("/tmp/odd\x1b]0;x\x07/murk");
    EXPECT_NE(help.find("The game runs in your folder /tmp/odd\\x1b]0;x\\x07/murk\n"),
              std::string::npos)
        << help;
    // The folder appears a second time as part of the notebook's path and needs the same escaping
    // there; the next check looks for a raw ESC in the whole text.
    EXPECT_NE(help.find("/tmp/odd\\x1b]0;x\\x07/murk/notebook.txt"), std::string::npos);
    EXPECT_EQ(help.find('\x1b'), std::string::npos);
    EXPECT_EQ(helpText("").find("your folder"), std::string::npos);
}

// Unlike --pace, --join can do without its value: the next argument is taken as the code unless it
// is an option. The code is kept as typed, lower case included.
TEST(ParseOptions, JoiningTakesACodeOrNone) {
    struct Case {
        std::vector<const char*> arguments;
        const char* code;
        bool watch;
    };
    const Case cases[] = {
        {{"--join"}, "", false},
        {{"--join", "K7QX2M"}, "K7QX2M", false},
        {{"--join=K7QX2M"}, "K7QX2M", false},
        {{"--join", "k7qx2m", "--watch"}, "k7qx2m", true},
        {{"--watch", "--join", "--ascii"}, "", true},  // the next option is no code
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.arguments);
        ASSERT_TRUE(p.ok) << p.problem;
        EXPECT_TRUE(p.options.join);
        EXPECT_EQ(p.options.joinCode, c.code);
        EXPECT_EQ(p.options.watch, c.watch);
    }
    // --watch may come before --join, as the last case above shows, so whether it stands alone can
    // be told only once all the arguments are read.
    const Parsed alone = parse({"--watch"});
    EXPECT_FALSE(alone.ok);
    EXPECT_EQ(alone.problem, "--watch goes with --join");
}

TEST(TokenLetters, EveryLookOfATokenShowsTheInitialInTheTokenColours) {
    struct Case {
        int suspect;
        char initial;
    };
    // Col. Bramley, Prof. Vane, Mr. Tully, Mrs. Kendall, Miss Fairfax, Ms. Ashby.
    const Case cases[] = {{1, 'B'}, {2, 'V'}, {3, 'T'}, {4, 'K'}, {5, 'F'}, {6, 'A'}};
    // The three functions that draw a token on a space; the last parameter switches from the face
    // to the letter.
    void (*const looks[])(BoardSpace&, int, bool) = {showCorridorToken, showTokenEnteredByDie,
                                                     showTokenPlaced};
    for (const Case& c : cases) {
        for (auto show : looks) {
            BoardSpace face;
            show(face, c.suspect, false);
            // Glyph 2 is the face. Without one in either half there would be nothing to swap, and
            // the comparisons below would pass without showing a letter.
            ASSERT_TRUE(face.getLeftChar() == 2 || face.getRightChar() == 2) << lookOf(face);
            BoardSpace letter;
            show(letter, c.suspect, true);
            // Gives what the letter version should hold: for Miss Fairfax 2 becomes 'F', and a
            // half with any other glyph stays the same.
            const auto swapped = [&](unsigned char glyph) {
                return glyph == 2 ? static_cast<unsigned char>(c.initial) : glyph;
            };
            EXPECT_EQ(letter.getLeftChar(), swapped(face.getLeftChar())) << lookOf(letter);
            EXPECT_EQ(letter.getRightChar(), swapped(face.getRightChar())) << lookOf(letter);
            EXPECT_EQ(letter.getLeftColour(), face.getLeftColour());
            EXPECT_EQ(letter.getRightColour(), face.getRightColour());
            // Letters may change the glyph alone, so whether the space is open has to match, like
            // the colours.
            EXPECT_EQ(letter.isOpen(), face.isOpen());
        }
    }
}

TEST(TokenLetters, TheBoardOfAGameShowsMissFairfaxAsAnFInHerColours) {
    DataDir dir;
    // Ann registers as Miss Fairfax, reads her private screens and reaches
    // her first turn; the input then ends.
    Transcript t("\nn\nAnn\n5\nx\n\n\n\n");
    GameOptions options;
    // A fixed seed, so that the scripted input meets the same game on every run.
    options.seed = 1;
    options.letters = true;
    runGame(t.console(), options);
    const std::string out = t.text();
    // Her corridor square at the start: the grey half block, then the F in
    // bright red on light grey, where the face would be.
    EXPECT_NE(out.find(A(120) + "\xDD" + A(12 + 112) + "F"), std::string::npos);
    EXPECT_EQ(out.find('\x02'), std::string::npos) << "no face is drawn";
    const char* const others[] = {"B", "V", "T", "K", "A"};
    // Runs parallel to others, the foreground colour of each initial. Adding 112, which is 7 * 16,
    // puts light grey behind it: for B that is 14 + 112 = 126.
    const int colours[] = {14, 13, 10, 9, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(out.find(A(120) + "\xDD" + A(colours[i] + 112) + others[i]), std::string::npos)
            << others[i];
    }
}

}  // namespace
