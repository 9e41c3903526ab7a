#include "flow/panel.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "support/slots.h"
#include "support/terminalscreen.h"

namespace {

constexpr int kTully = 3;
constexpr int kAshby = 6;
constexpr int kAttic = 4;

// Draws the board with the panel a screen of this kind gets for Tully's turn,
// after Ashby's suggestion brought Tully's token to the Attic; returns what
// was written for the screen.
struct Drawn {
    std::string bytes;
    bool panel = false;
};

Drawn drawTurn(ScreenMode mode, int width, bool classic, bool person = true) {
    Player slots[kSlotCount];
    seatPlayers(slots, {kTully, kAshby});
    std::vector<GameEvent> since(1);
    since[0].kind = GameEvent::Brought;
    since[0].by = kAshby;
    since[0].suspect = kTully;
    since[0].room = kAttic;

    Drawn drawn;
    ScreenBuffer screen(mode, &drawn.bytes);
    screen.setClassic(classic);
    screen.resize(width, 30);
    screen.assumeCleared(7);
    Console console(screen);
    std::streambuf* out = std::cout.rdbuf(&screen);
    Board board;
    board.setSidePanel(turnPanel(aidColumns(console), kTully, person, since, slots));
    drawn.panel = !board.sidePanel().empty();
    redrawBoard(board, console);
    screen.flushPending();
    std::cout.rdbuf(out);
    return drawn;
}

std::string shownAt(const Drawn& drawn, int width) {
    TerminalScreen terminal(width, 30);
    terminal.feed(drawn.bytes);
    return terminal.text();
}

}  // namespace

TEST(SidePanel, AWideTerminalShowsWhoIsWhoAndWhatHappenedSinceTheLastTurn) {
    const Drawn drawn = drawTurn(ScreenMode::Model, 100, false);
    ASSERT_TRUE(drawn.panel);
    const std::string text = shownAt(drawn, 100);
    for (const char* shown :
         {"Col. Bramley nobody", "Mr. Tully    P3", "Ms. Ashby    P6", "Sabre", "Hammer",
          "You: Mr. Tully", "Since your last turn:", "P6's suggestion brought you (Mr."}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    }
    // The notice wraps onto the next row, indented, rather than past the edge.
    EXPECT_NE(text.find("  Tully) to the Attic"), std::string::npos) << text;
    // Every row still starts with the board where it always did.
    TerminalScreen terminal(100, 30);
    terminal.feed(drawn.bytes);
    EXPECT_EQ(terminal.row(0).substr(0, 7), "       ");
    EXPECT_EQ(terminal.row(26).find("Since"), std::string::npos) << "nothing below the board";
}

TEST(SidePanel, AComputersTurnShowsTheLegendAlone) {
    const std::string text = shownAt(drawTurn(ScreenMode::Model, 120, false, false), 120);
    EXPECT_NE(text.find("Ms. Ashby    P6"), std::string::npos) << text;
    EXPECT_EQ(text.find("You:"), std::string::npos) << text;
    EXPECT_EQ(text.find("Since"), std::string::npos) << text;
}

TEST(SidePanel, NoPanelWithoutTheRoomOrTheAids) {
    const struct {
        const char* what;
        ScreenMode mode;
        int width;
        bool classic;
    } cases[] = {
        {"classic", ScreenMode::Model, 120, true},
        {"80 columns", ScreenMode::Model, 80, false},
        {"99 columns", ScreenMode::Model, 99, false},
        {"transcript", ScreenMode::Transcript, 120, false},
        {"pipe", ScreenMode::Stream, 120, false},
    };
    for (const auto& c : cases) {
        const Drawn drawn = drawTurn(c.mode, c.width, c.classic);
        EXPECT_FALSE(drawn.panel) << c.what;
        // The bytes are those of a board that never had a panel.
        std::string plain;
        {
            ScreenBuffer screen(c.mode, &plain);
            screen.setClassic(c.classic);
            screen.resize(c.width, 30);
            screen.assumeCleared(7);
            Console console(screen);
            std::streambuf* out = std::cout.rdbuf(&screen);
            redrawBoard(Board(), console);
            screen.flushPending();
            std::cout.rdbuf(out);
        }
        EXPECT_EQ(drawn.bytes, plain) << c.what;
    }
}
