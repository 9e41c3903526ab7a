#include "flow/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/boardspace.h"
#include "board/looks.h"
#include "flow/game.h"
#include "support/datadir.h"
#include "support/handboard.h"
#include "support/transcript.h"

namespace {

struct Parsed {
    bool ok;
    Options options;
    std::string problem;
};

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
    };
    const Case cases[] = {
        {{}, false, Charset::Utf8, false},
        {{"--ascii"}, true, Charset::Ascii, false},
        {{"--utf8"}, true, Charset::Utf8, false},
        {{"--letters", "--ascii"}, true, Charset::Ascii, true},
        {{"--ascii", "--utf8"}, true, Charset::Utf8, false},  // the last one counts
        {{"--utf8", "--letters", "--ascii"}, true, Charset::Ascii, true},
        {{"--letters", "--letters"}, false, Charset::Utf8, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) {
            shown += std::string(" ") + argument;
        }
        const Parsed p = parse(c.arguments);
        ASSERT_TRUE(p.ok) << shown << ": " << p.problem;
        EXPECT_EQ(p.options.charsetChosen, c.charsetChosen) << shown;
        if (c.charsetChosen) {
            EXPECT_EQ(p.options.charset, c.charset) << shown;
        }
        EXPECT_EQ(p.options.letters, c.letters) << shown;
    }
}

TEST(ParseOptions, AnythingElseIsNamedInOneLine) {
    for (const std::vector<const char*>& arguments : std::vector<std::vector<const char*>>{
             {"--bogus"}, {"--letters", "-x"}, {"ascii"}, {"--ASCII"}, {""}, {"--help"}}) {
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
        const char* computers;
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
        EXPECT_EQ(p.options.computers, c.computers);
        EXPECT_EQ(p.options.pace, c.pace) << c.computers;
    }
}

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
        EXPECT_EQ(p.problem.find('\n'), std::string::npos) << p.problem;
    }
}

// Turns token letters on for one test and off again after.
class WithLetters {
  public:
    WithLetters() { setTokenLetters(true); }
    ~WithLetters() { setTokenLetters(false); }
};

TEST(ParseOptions, AnArgumentIsShownWithoutItsControlBytes) {
    const Parsed p = parse({"--\x1b[2J\x9b", "--letters"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.problem,
              "unknown argument '--?[2J?' (known: --utf8, --ascii, --letters, --computer, --pace)");
}

TEST(TokenLetters, EveryLookOfATokenShowsTheInitialInTheTokenColours) {
    struct Case {
        int colour;
        char initial;
    };
    // Col. Bramley, Prof. Vane, Mr. Tully, Mrs. Kendall, Miss Fairfax, Ms. Ashby.
    const Case cases[] = {{14, 'B'}, {13, 'V'}, {10, 'T'}, {9, 'K'}, {12, 'F'}, {15, 'A'}};
    void (*const looks[])(BoardSpace&, int) = {showCorridorToken, showTokenEnteredByDie,
                                               showTokenPlaced};
    for (const Case& c : cases) {
        for (auto show : looks) {
            BoardSpace face;
            show(face, c.colour);
            ASSERT_TRUE(face.getLeftChar() == 2 || face.getRightChar() == 2) << lookOf(face);
            BoardSpace letter;
            {
                WithLetters letters;
                show(letter, c.colour);
            }
            const auto swapped = [&](unsigned char glyph) {
                return glyph == 2 ? static_cast<unsigned char>(c.initial) : glyph;
            };
            EXPECT_EQ(letter.getLeftChar(), swapped(face.getLeftChar())) << lookOf(letter);
            EXPECT_EQ(letter.getRightChar(), swapped(face.getRightChar())) << lookOf(letter);
            EXPECT_EQ(letter.getLeftColour(), face.getLeftColour());
            EXPECT_EQ(letter.getRightColour(), face.getRightColour());
            EXPECT_EQ(letter.isOpen(), face.isOpen());
        }
    }
}

TEST(TokenLetters, TheBoardOfAGameShowsMissFairfaxAsAnFInHerColours) {
    DataDir dir;
    WithLetters letters;
    // Ann registers as Miss Fairfax, reads her private screens and reaches
    // her first turn; the input then ends.
    Transcript t("\nn\nAnn\n5\nx\n\n\n\n");
    runGame(t.console(), 1);
    const std::string out = t.text();
    // Her corridor square at the start: the grey half block, then the F in
    // bright red on light grey, where the face would be.
    EXPECT_NE(out.find(A(120) + "\xDD" + A(12 + 112) + "F"), std::string::npos);
    EXPECT_EQ(out.find('\x02'), std::string::npos) << "no face is drawn";
    const char* const others[] = {"B", "V", "T", "K", "A"};
    const int colours[] = {14, 13, 10, 9, 15};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(out.find(A(120) + "\xDD" + A(colours[i] + 112) + others[i]), std::string::npos)
            << others[i];
    }
}

}  // namespace
