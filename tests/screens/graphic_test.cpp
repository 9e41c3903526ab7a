// Drawing picture files: the number format, rows, and the winner's entries.
#include "screens/graphic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "console/stop.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/stopmessage.h"
#include "support/transcript.h"

namespace {

// Indentation expected before the first row and again after each row end, even a final one, so a
// picture ending in -100 leaves the cursor indented on a new row.
const std::string kMargin(11, ' ');
const std::string kWinnerMargin(19, ' ');

// Draws the text as a picture file and returns the transcript. The attribute check runs on each
// call, so even an empty or malformed picture has to leave attribute 7 behind.
std::string drawn(const std::string& picture) {
    DataDir dir;
    dir.write("picture.dat", picture);
    Transcript t;
    showGraphic(t.console(), "picture.dat");
    EXPECT_EQ(t.console().attribute(), 7);
    return t.text();
}

// The file name is fixed because showWinnerGraphic takes none. The player is set up first, since
// the name and colour in the output come from it.
std::string drawnForWinner(const std::string& picture) {
    DataDir dir;
    dir.write("graphic_winner.dat", picture);
    Player sam;
    sam.setCharacter("Sam", 5, true);  // Miss Fairfax: colour 12
    Transcript t;
    showWinnerGraphic(t.console(), sam);
    EXPECT_EQ(t.console().attribute(), 7);
    return t.text();
}

struct Case {
    const char* what;
    std::string file;
    std::string screen;  // what follows the opening "\n\n\n" and margin
};

TEST(Graphic, DrawsTheNumberFormat) {
    // A cell is an attribute followed by a character code, while -100 stands alone and gives A(0),
    // a line end and the margin. Attributes keep 16 bits and codes 8: 65550 - 65536 = 14, 321 -
    // 256 = 65 ("A"), and -10 becomes 65526.
    const Case cases[] = {
        {"empty file", "", A(7)},
        {"blanks and line ends only", "  \n\t \n\n ", A(7)},
        {"no row end: one row", "7 65 12 66", A(7) + "A" + A(12) + "B" + A(7)},
        {"ending with a row end", "7 65 -100", A(7) + "A" + A(0) + "\n" + kMargin + A(7)},
        {"rows", "14 219 -100 112 32 -100 10 2",
         A(14) + "\xDB" + A(0) + "\n" + kMargin + A(112) + " " + A(0) + "\n" + kMargin + A(10) +
             "\x02" + A(7)},
        {"attribute and code keep only their low bits", "65550 321", A(14) + "A" + A(7)},
        {"the same attribute is set again", "7 65 7 66", A(7) + "A" + A(7) + "B" + A(7)},
        {"line breaks are only blanks", "7\n65\n\n12\n66\n", A(7) + "A" + A(12) + "B" + A(7)},
        {"winner entries are plain attributes here", "-1 65 -10 66 -11 67",
         A(65535) + "A" + A(65526) + "B" + A(65525) + "C" + A(7)},
        {"a lead value without its code is ignored", "7 65 12", A(7) + "A" + A(7)},
        {"a word ends the drawing", "7 65 x 12 66", A(7) + "A" + A(7)},
        {"a word in place of a code ends it too", "7 65 12 B2 12 66", A(7) + "A" + A(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawn(c.file), "\n\n\n" + kMargin + c.screen);
    }
}

TEST(Graphic, WinnerPictureFillsInTheWinner) {
    // Here -10 and -11 stand alone, and only -1 takes a code: "-1 219" draws 0xDB in colour 12. In
    // "-11 14 65" the 14 therefore starts a new cell and is not swallowed by the name.
    const Case cases[] = {
        {"caption, name and winner's colour", "-10 -100 -11 -100 -1 219 7 65",
         A(7) + "    THE WINNER IS" + A(0) + "\n" + kWinnerMargin + A(12) + "    Sam" + A(7) +
             "!!!" + A(0) + "\n" + kWinnerMargin + A(12) + "\xDB" + A(7) + "A" + A(7)},
        {"caption and name take no code", "-11 14 65",
         A(12) + "    Sam" + A(7) + "!!!" + A(14) + "A" + A(7)},
        {"ending with a row end", "7 65 -100", A(7) + "A" + A(0) + "\n" + kWinnerMargin + A(7)},
        {"a winner's cell without its code is ignored", "7 65 -1", A(7) + "A" + A(7)},
        {"empty file", "", A(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawnForWinner(c.file), "\n\n\n" + kWinnerMargin + c.screen);
    }
}

// What a drawing wrote to the screen before it stopped, and the diagnostic.
std::string drawUntilStop(void (*draw)(Console&), std::string& message) {
    std::string drawn;
    ScreenBuffer screen(ScreenMode::Transcript, &drawn);
    // std::cout is pointed at the local buffer and must be restored before that buffer is
    // destroyed, or later output would go through a dangling pointer.
    std::streambuf* old = std::cout.rdbuf(&screen);
    Console console(screen);
    message = stopMessage([&] { draw(console); });
    std::cout.rdbuf(old);
    // Flushed before returning, so that text still pending in the buffer also counts as drawn.
    screen.flushPending();
    return drawn;
}

TEST(Graphic, MissingFileStopsBeforeDrawing) {
    DataDir dir;
    // Removed explicitly so that opening the winner's picture fails; missing.dat is simply never
    // written.
    dir.remove("graphic_winner.dat");
    const struct {
        const char* what;
        void (*draw)(Console&);
        const char* file;
    } cases[] = {
        {"a picture", [](Console& console) { showGraphic(console, "missing.dat"); }, "missing.dat"},
        {"the winner's picture", [](Console& console) { showWinnerGraphic(console, Player()); },
         "graphic_winner.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        // Empty means that not even the three opening line ends came out, so the file is opened
        // before anything is written.
        EXPECT_EQ(drawUntilStop(c.draw, message), "");
        EXPECT_EQ(message, std::string("check failed: !fin.fail() (in murkfcts): ") + c.file +
                               " could not be opened");
    }
}

}  // namespace
