// How tokens look: readable on every floor on a terminal with the aids, and
// as they always were everywhere else.
#include "board/looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "board/board.h"
#include "board/boardspace.h"
#include "board/geometry.h"
#include "cards/card.h"
#include "cards/suspects.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "support/handboard.h"
#include "support/terminalscreen.h"

namespace {

constexpr int kFace = 2;

// The relative luminance (as WCAG reckons it) of a console colour index in
// the VGA palette: 0xAA a channel, 0x55 more with intensity, dark yellow
// drawn brown, and dark grey 0x55 each.
double luminance(int colour) {
    const bool bright = (colour & 8) != 0;
    int rgb[3] = {(colour & 4) != 0 ? 0xAA : 0, (colour & 2) != 0 ? 0xAA : 0,
                  (colour & 1) != 0 ? 0xAA : 0};
    if (colour == 6) {
        rgb[1] = 0x55;
    }
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double channel = (rgb[i] + (bright ? 0x55 : 0)) / 255.0;
        const double linear =
            channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        sum += weights[i] * linear;
    }
    return sum;
}

// Whether a glyph in `foreground` reads on `background`: the two share no
// primary (so never the same hue family: no red on dark red or on magenta,
// no white on light grey), they are not both dim, and their contrast is at
// least 3:1, the least WCAG allows for large text.
::testing::AssertionResult readable(int attribute) {
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 15;
    const double lighter = std::max(luminance(foreground), luminance(background));
    const double darker = std::min(luminance(foreground), luminance(background));
    const double contrast = (lighter + 0.05) / (darker + 0.05);
    if ((foreground & background & 7) != 0) {
        return ::testing::AssertionFailure()
               << "colours " << foreground << " on " << background << " share a primary";
    }
    if (((foreground | background) & 8) == 0) {
        return ::testing::AssertionFailure()
               << "colours " << foreground << " on " << background << " are both dim";
    }
    if (contrast < 3.0) {
        return ::testing::AssertionFailure()
               << "colours " << foreground << " on " << background << " contrast only " << contrast;
    }
    return ::testing::AssertionSuccess();
}

// The attribute of the half of a look that holds the token's glyph.
int glyphAttribute(const BoardSpace& space, int glyph) {
    if (space.getLeftChar() == glyph) {
        return space.getLeftColour();
    }
    EXPECT_EQ(space.getRightChar(), glyph) << lookOf(space);
    return space.getRightColour();
}

const Arrival kArrivals[] = {Arrival::Corridor, Arrival::ByDie, Arrival::Placed};

}  // namespace

TEST(ReadableTokens, EveryTokenReadsOnTheCorridorAndOnEitherRoomLook) {
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        for (const Arrival arrival : kArrivals) {
            for (const bool letters : {false, true}) {
                SCOPED_TRACE("suspect " + std::to_string(suspect) + ", arrival " +
                             std::to_string(static_cast<int>(arrival)) +
                             (letters ? ", letters" : ", faces"));
                BoardSpace space;
                showReadableToken(space, suspect, arrival, letters);
                const int glyph = letters ? suspectFacts(suspect)->surname[0] : kFace;
                EXPECT_TRUE(readable(glyphAttribute(space, glyph))) << lookOf(space);
            }
        }
        // The two looks in a room still tell how the token came in.
        EXPECT_NE(look(showReadableToken, suspect, Arrival::ByDie, false),
                  look(showReadableToken, suspect, Arrival::Placed, false));
    }
}

TEST(ReadableTokens, OnlyATerminalWithTheAidsDrawsThem) {
    Board board = handBoard();
    for (int suspect = 1; suspect <= 4; ++suspect) {
        board.putToken(suspect, startingSquare(suspect), Arrival::Corridor);
    }
    board.putToken(5, suspectSquare(4, 5), Arrival::ByDie);
    board.putToken(6, suspectSquare(7, 6), Arrival::Placed);
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "with the aids");
        std::string bytes;
        {
            ScreenBuffer screen(ScreenMode::Model, &bytes);
            screen.setClassic(classic);
            screen.resize(80, 30);
            screen.assumeCleared(7);
            Console console(screen);
            std::streambuf* out = std::cout.rdbuf(&screen);
            redrawBoard(board, console);
            screen.flushPending();
            std::cout.rdbuf(out);
        }
        TerminalScreen terminal(80, 30);
        // The screen as the session leaves it cleared in attribute 7.
        terminal.feed("\x1b[37;40m\x1b[H\x1b[2J\x1b[3J" + bytes);
        for (int y = 1; y < kBoardRows; ++y) {
            for (int x = 1; x < kBoardColumns; ++x) {
                BoardSpace expected = board[x][y];
                const int suspect = board.suspectAt(x, y);
                if (suspect != 0 && !classic) {
                    showReadableToken(expected, suspect, board.tokenArrival(suspect));
                }
                const int column = 7 + 2 * (x - 1);
                EXPECT_TRUE(showsAs(
                    terminal.cell(y - 1, column),
                    {expected.getLeftChar(), static_cast<unsigned char>(expected.getLeftColour())},
                    16))
                    << "(" << x << ", " << y << ") " << lookOf(expected);
                EXPECT_TRUE(showsAs(terminal.cell(y - 1, column + 1),
                                    {expected.getRightChar(),
                                     static_cast<unsigned char>(expected.getRightColour())},
                                    16))
                    << "(" << x << ", " << y << ") " << lookOf(expected);
            }
        }
    }
}
