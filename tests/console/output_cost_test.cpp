// What the screen costs in bytes: a repeated attribute costs nothing, small
// frames encoded by hand come out byte for byte (on a stream and through the
// screen model), and a drawn board comes within 5% of the shortest encoding of
// its glyphs and colour changes.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "board/board.h"
#include "board/geometry.h"
#include "console/charset.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/screenbuffer.h"
#include "support/datadir.h"
#include "support/transcript.h"

namespace {

TEST(OutputCost, RepeatedAttributeWritesNothing) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    setTextAttribute(console, 10);
    const size_t once = screen.pending().size();
    for (int i = 0; i < 5; ++i) {
        setTextAttribute(console, 10);
    }
    EXPECT_EQ(screen.pending().size(), once);
    setTextAttribute(console, 10 + 0x100);  // bits above the colours change nothing shown
    EXPECT_EQ(screen.pending().size(), once);
}

// The SGR parameter of a colour index, from the colour table rather than the
// encoder: the index's bits are blue, green, red and intensity, ANSI numbers
// red 1, green 2 and blue 4, and intensity moves 30/40 to 90/100.
int sgrOf(int colourIndex, bool background) {
    //                       black blue green cyan red magenta brown grey
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int base = (colourIndex & 8) ? 90 : 30;
    return base + (background ? 10 : 0) + kAnsi[colourIndex & 7];
}

// The shortest terminal encoding of a transcript: each game byte's glyph, and
// for each change of colours, the shortest sequence that makes it.
size_t shortestEncoding(const std::string& transcript, int startAttribute) {
    size_t bytes = 0;
    int wanted = startAttribute;
    int shown = startAttribute;
    for (size_t i = 0; i < transcript.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(transcript[i]);
        if (c == 0x1b && transcript[i + 1] == 0x1b) {
            ++i;  // a doubled escape is one game byte
        } else if (c == 0x1b) {
            const size_t close = transcript.find(']', i);
            wanted = std::stoi(transcript.substr(i + 3, close - i - 3)) & 0xFF;
            i = close;
            continue;
        }
        if (wanted != shown) {
            const bool fg = (wanted & 15) != (shown & 15);
            const bool bg = (wanted & 0xF0) != (shown & 0xF0);
            const std::string f = std::to_string(sgrOf(wanted & 15, false));
            const std::string b = std::to_string(sgrOf(wanted >> 4, true));
            bytes += 3 + (fg ? f.size() : 0) + (bg ? b.size() : 0) + (fg && bg ? 1 : 0);
            shown = wanted;
        }
        bytes += c == '\n' ? 1 : cp437Utf8(c).size();
    }
    return bytes;
}

// A frame small enough to encode by hand, starting from light grey on black:
// one colour change of each kind (both halves, none, the background alone with
// intensity, the foreground alone, the background alone) and two code page 437
// glyphs.
void drawHandFrame(Console& console) {
    std::cout << "ab";
    setTextAttribute(console, 0x1E);  // bright yellow on blue
    std::cout << '\x02';              // smiling face
    setTextAttribute(console, 0x1E);  // already shown
    setTextAttribute(console, 0x9E);  // bright yellow on bright blue
    std::cout << 'x';
    setTextAttribute(console, 0x97);  // light grey on bright blue
    std::cout << '\xb2';              // dark shade
    setTextAttribute(console, 0x07);  // light grey on black
    std::cout << '\n';
}

// Worked out by hand from the colour table: bright yellow is 93, blue behind
// 44, bright blue behind 104, light grey 37, black behind 40.
const std::string kHandFrameShortest =
    "ab"
    "\x1b[93;44m"
    "\xe2\x98\xbb"  // U+263B
    "\x1b[104m"
    "x"
    "\x1b[37m"
    "\xe2\x96\x93"  // U+2593
    "\x1b[40m"
    "\n";

TEST(OutputCost, HandWorkedFrameIsItsShortestEncoding) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink, Charset::Utf8);
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    drawHandFrame(console);
    std::cout.rdbuf(old);
    EXPECT_EQ(screen.pending(), kHandFrameShortest);

    // The measure the board frame is held to agrees with the hand count.
    std::string transcript;
    {
        Transcript t;
        drawHandFrame(t.console());
        transcript = t.take();
    }
    EXPECT_EQ(shortestEncoding(transcript, 7), kHandFrameShortest.size());
}

// The same frame on a terminal with a screen model, 8 columns by 3 rows
// cleared in light grey on black: each glyph is sent once, at the cursor as it
// already stands, with the fewest colour parameters; the frame drawn again
// sends only the one glyph added to it, and again unchanged sends nothing at
// all, not even an empty batch.
TEST(OutputCost, HandWorkedFramesOnAModelledTerminal) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink, Charset::Utf8);
    Console console(screen);
    console.assumeShown(7);
    screen.resize(8, 3);
    screen.assumeCleared(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    const auto frame = [&](const char* extra) {
        setTextAttribute(console, 7);
        clearScreen(console);
        std::cout << "ab";
        setTextAttribute(console, 0x1E);
        std::cout << '\x02';
        setTextAttribute(console, 0x9E);
        std::cout << 'x' << extra;
        sink.clear();
        screen.flushPending();
        return sink;
    };
    const std::string first = frame("");
    const std::string second = frame("z");
    const std::string third = frame("z");
    std::cout.rdbuf(old);

    EXPECT_EQ(first,
              "\x1b[?2026h"
              "ab"
              "\x1b[93;44m"
              "\xe2\x98\xbb"
              "\x1b[104m"
              "x"
              "\x1b[?2026l");
    EXPECT_EQ(second, "\x1b[?2026hz\x1b[?2026l");
    EXPECT_EQ(third, "");
}

TEST(OutputCost, BoardFrameIsWithinFivePercentOfTheShortestEncoding) {
    DataDir dir;
    Board board;
    loadBoard(board);
    for (int s = 1; s <= 6; ++s) {
        board.putToken(s, startingSquare(s), Arrival::Corridor);
    }
    std::string transcript;
    {
        Transcript t;
        setTextAttribute(t.console(), 7);
        t.take();
        drawBoard(board, t.console());
        transcript = t.take();
    }
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    drawBoard(board, console);
    std::cout.rdbuf(old);
    const size_t ours = screen.pending().size();
    const size_t shortest = shortestEncoding(transcript, 7);
    std::cout << "board frame: " << ours << " bytes, shortest " << shortest << " bytes"
              << std::endl;
    EXPECT_LE(ours * 100, shortest * 105);
    EXPECT_GE(ours, shortest);
}

}  // namespace
