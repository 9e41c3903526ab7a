#include "flow/panel.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "computer/notebook.h"
#include "computer/personnotebooks.h"
#include "console/console.h"
#include "console/fanout.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "support/slots.h"
#include "support/terminalscreen.h"
#include "table/seating.h"
#include "table/table.h"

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

namespace {

// A notebook holding `hand`, on a sheet whose code n is the n-th card.
Notebook dealtNotebook(int suspect, std::vector<Card> hand) {
    CodeSheet sheet{};
    size_t code = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            sheet[code++] = {kind, item};
        }
    }
    Notebook notebook(suspect);
    notebook.takeDeal(OwnCards{std::move(hand), sheet});
    return notebook;
}

}  // namespace

// Under "You:", what is still possible of each kind: a count, or the card
// where one is left; always on two rows, the second blank when one holds it,
// and each row for the player's seat alone.
TEST(SidePanel, TheNotebookSaysWhatIsStillPossibleOnTwoRows) {
    Player slots[kSlotCount];
    seatPlayers(slots, {kTully, kAshby});
    const Notebook counts = dealtNotebook(kTully, {{Suspect, 1}, {Weapon, 1}, {Room, 1}});
    Notebook names = dealtNotebook(kTully, {{Suspect, 1}, {Weapon, 1}, {Room, 1}});
    // Nobody could disprove Vane with the Paperweight in the Portrait Room.
    names.see({kTully, 2, 2, 2, 0});
    const struct {
        const Notebook& notebook;
        const char* first;
        const char* second;
    } cases[] = {
        {counts, "Left: 5 suspects, 5 weapons, 8 rooms", ""},
        {names, "Left: Prof. Vane, Paperweight,", "  Portrait Room"},
    };
    for (const auto& c : cases) {
        const SidePanel panel = turnPanel(100, kTully, true, {}, slots, &c.notebook, 2);
        const SidePanel without = turnPanel(100, kTully, true, {}, slots);
        ASSERT_EQ(panel.size(), without.size() + kNotebookRows) << c.first;
        ASSERT_EQ(panel[9][0].text, "You: Mr. Tully");
        for (size_t row = 0; row < kNotebookRows; ++row) {
            ASSERT_EQ(panel[10 + row].size(), 1u);
            EXPECT_EQ(panel[10 + row][0].text, row == 0 ? c.first : c.second);
            EXPECT_EQ(panel[10 + row][0].onlySeat, 2);
        }
        for (size_t row = 0; row < without.size(); ++row) {
            const size_t at = row < 10 ? row : row + kNotebookRows;
            for (const PanelPiece& piece : panel[at]) {
                EXPECT_EQ(piece.onlySeat, PanelPiece::kEverySeat) << "row " << at;
            }
        }
    }
}

// A hosted table of four model screens, 100 columns wide: the host's, seat
// 2's, seat 3's and the public one a newcomer is shown. P3 plays alone at
// the host's terminal, P5 alone at seat 2, P1 and P6 together at seat 3.
// Each turn's board goes to every screen; the notebook only to the screen of
// a player who sits alone, and the fan-out is left addressed to everyone.
TEST(SidePanel, TheNotebookReachesThePlayersOwnSeatAndNoOtherScreen) {
    Player slots[kSlotCount];
    seatPlayers(slots, {1, 3, 5, 6});
    struct Screen {
        std::string sink;
        ScreenBuffer buffer{ScreenMode::Model, &sink};
        TerminalScreen terminal{100, 30};
        std::string shown() {
            buffer.flushPending();
            terminal.feed(sink);
            sink.clear();
            return terminal.text();
        }
    };
    Screen screens[4];
    for (Screen& screen : screens) {
        screen.buffer.resize(100, 30);
        screen.buffer.assumeCleared(7);
    }
    ScreenFanOut fanOut;
    fanOut.setScreen(kHostSeat, &screens[0].buffer);
    fanOut.setScreen(2, &screens[1].buffer);
    fanOut.setScreen(3, &screens[2].buffer);
    fanOut.setPublicScreen(&screens[3].buffer);
    Console console(screens[0].buffer);
    std::streambuf* out = std::cout.rdbuf();
    {
        Table table(console);
        table.showOn(&fanOut);
        SeatingHooks hooks;
        hooks.registrationSeats = [] { return 3; };
        table.seating().setHooks(std::move(hooks));
        table.seating().seatPlayer(3, kHostSeat);
        table.seating().seatPlayer(5, 2);
        table.seating().seatPlayer(1, 3);
        table.seating().seatPlayer(6, 3);
        PersonNotebooks notebooks(table);
        for (int suspect : {1, 3, 5, 6}) {
            peopleGetCards(table, suspect, OwnCards{{{Weapon, suspect}}, {}});
        }
        const struct {
            int player;
            int seeing;  // the screen that shows the notebook; -1 for none
        } cases[] = {{5, 1}, {3, 0}, {6, -1}, {1, -1}};
        for (const auto& c : cases) {
            Board board;
            setTurnPanel(board, table, slots[c.player], slots, {});
            redrawBoard(board, console);
            EXPECT_TRUE(fanOut.everyoneAddressed());
            for (int i = 0; i < 4; ++i) {
                const std::string text = screens[i].shown();
                SCOPED_TRACE("P" + std::to_string(c.player) + "'s turn, screen " +
                             std::to_string(i));
                EXPECT_NE(text.find("You: "), std::string::npos) << text;
                EXPECT_EQ(text.find("Left:") != std::string::npos, i == c.seeing) << text;
                EXPECT_EQ(text.find("Left: 6 suspects, 5 weapons, 9 rooms") != std::string::npos,
                          i == c.seeing)
                    << text;
            }
        }
        table.showOn(nullptr);
    }
    std::cout.rdbuf(out);
}
