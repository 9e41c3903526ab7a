/*
 * Runs moveByDie with scripted keys on hand-made boards and checks the text it prints, the keys it
 * leaves unread, the player's flags and position, and the squares it leaves behind. A Transcript
 * supplies the keys and collects the output; splitScreens then separates the board drawings from
 * the prompts, so that the order of messages and the content of the drawings can be compared
 * apart. The table of cases covers leaving and entering rooms, refused steps and dead ends, while
 * further tests cover door numbers, reopened doors, entry through every door and ended input. The
 * last test sends the output through a ScreenBuffer to a simulated 80 x 24 terminal instead, and
 * checks at each prompt which rows of the board are in view.
 */
#include "board/movement.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "board/looks.h"
#include "flow/player.h"
#include "support/handboard.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// These texts are compared whole with the output, so blanks and line ends count. The prompts carry
// no newline because typed keys are not part of the transcript: whatever the game prints next
// follows directly.
const std::string kDirection = "        Please enter direction:  ";
const std::string kInvalidDirection = "        ***INVALID DIRECTION!***\n";
const std::string kInvalidMove = "        ***INVALID MOVE!***\n";
const std::string kBlocked = "       ***SPACE IS BLOCKED!***\n";
const std::string kDoorPrompt = "        Please enter Door Number:  ";
const std::string kInvalidDoor = "        ***INVALID DOOR ID***\n";
const std::string kDoorBlocked = "        Door choice is blocked.  Please choose another door.\n";
const std::string kDeadEnd = "\n        All spaces blocked.  Turn is over.\n";
// Stands for a clear screen followed by a whole board drawing.
const std::string kBoard = "{board}";

// The name is the one ann() gives the player, and the plural stays for a count of 1: "Ann has 1
// moves left."
std::string moves(int count) {
    return "        Ann has " + std::to_string(count) + " moves left.  \n";
}

// A transcript with every clear-and-redraw cut out and replaced by kBoard,
// and the cut drawings in order.
struct Screens {
    // Holds one kBoard marker for each drawing in boards, at the place where it was cut out, so
    // the outline shows when the game redrew and boards shows what it drew.
    std::string outline;
    std::vector<std::string> boards;
};

// Works through the text from one clear screen to the next: text before it goes to the outline,
// the 26 board rows after it go to boards, and the search resumes behind them. Text with no clear
// screen comes back unchanged as the outline.
Screens splitScreens(const std::string& text) {
    Screens screens;
    size_t at = 0;
    for (size_t cls = text.find(CLS); cls != std::string::npos; cls = text.find(CLS, at)) {
        screens.outline += text.substr(at, cls - at) + kBoard;
        size_t end = cls + CLS.size();
        for (int row = 0; row < 26; ++row) {
            const size_t lineEnd = text.find('\n', end);
            // With no newline left, substr takes the rest of the text, and the check below then
            // rejects it.
            const std::string line = text.substr(end, lineEnd - end);
            // Every board row is seven blanks, the spaces and attribute 7.
            if (lineEnd == std::string::npos || line.rfind("       ", 0) != 0 ||
                line.size() < A(7).size() ||
                line.compare(line.size() - A(7).size(), A(7).size(), A(7)) != 0) {
                // The marker is already in the outline but no drawing is stored, and the rest of
                // the text is dropped, so comparisons made after this failure can fail as well.
                ADD_FAILURE() << "no board drawing after a clear screen: " << text.substr(cls);
                return screens;
            }
            end = lineEnd + 1;
        }
        // The drawing is kept without its clear screen but with its 26 newlines, the form in which
        // drawn() is compared with it.
        screens.boards.push_back(text.substr(cls + CLS.size(), end - cls - CLS.size()));
        at = end;
    }
    screens.outline += text.substr(at);
    return screens;
}

Player ann() {
    Player player;
    player.setCharacter("Ann", 1, true);
    // As the turn loop leaves the flags when it calls the movement.
    player.canRoll = false;
    // Cleared so that a true value after the movement can only have been set by moveByDie.
    player.canSuggest = false;
    player.canUsePassage = false;
    player.movedBySuggestion = false;
    return player;
}

// Door numbers start at 1, as the player types them, while the array starts at 0. Nothing checks
// the range, so the number must be one the room has.
Square exitOf(int room, int number) {
    return doorsOf(room).first[number - 1].exit;
}

void openAt(Board& board, Square square) {
    openSquare(board, square.x, square.y);
}

// Doors of a room just left are closed during the movement, so this is checked afterwards to show
// that none stays closed for the next one.
void expectAllDoorsOpen(const Board& board) {
    for (const Door& door : kDoors) {
        EXPECT_EQ(lookOf(board[door.door.x][door.door.y]), look(showDoor, door, true))
            << "door " << door.number << " of room " << door.room;
    }
}

struct MoveCase {
    const char* name;
    // Runs on a fresh board and player just before the movement. It must place the player and open
    // the squares the walk needs, for a square that is not opened blocks the step.
    std::function<void(Board&, Player&)> setup;
    int roll;
    std::string keys;
    std::string outline;
    Square end;
    // What moveByDie leaves in the counter it is given. It is not always the roll less the steps:
    // entering a room or being boxed in at the start leaves -1, and a dead end after leaving a
    // room leaves -2.
    int movesLeft;
    // Shows where reading stopped. A newline left here was typed after the last letter and never
    // read by the movement.
    std::string keysLeft;
    std::vector<Square> emptyCorridor;  // squares the token left in the corridor
    std::vector<Square> emptyRoom;      // the room square the token left
};

TEST(MoveByDie, Cases) {
    const Square drawingRoom = suspectSquare(1, 1);
    const Square gameRoom = suspectSquare(5, 1);
    const Square portraitRoom = suspectSquare(2, 1);
    const Square musicSalon = suspectSquare(8, 1);
    const std::vector<MoveCase> cases = {
        {"roll of 1 out of a room with one door",
         [](Board& b, Player& p) {
             // Leaving by a single door asks for no door number. The square (8, 7) beside the exit
             // is opened so that Ann is not boxed in there, which would add the dead end message
             // and leave -2 instead of 0.
             putInRoom(b, p, 1);
             openAt(b, exitOf(1, 1));
             openSquare(b, 8, 7);
         },
         1,
         "\n\n",
         moves(1) + kBoard,
         exitOf(1, 1),
         0,
         "",
         {},
         {drawingRoom}},
        {"entry from the exit square with moves left",
         [](Board& b, Player& p) { putInCorridor(b, p, 7, 7); },
         3,
         "u\n",
         moves(3) + kDirection + kBoard,
         drawingRoom,
         -1,
         "\n",
         {{7, 7}},
         {}},
        {"entry from beside the door but not from its exit square",
         [](Board& b, Player& p) {
             // The door is at (7, 6), straight above its exit square (7, 7). Going left from (8,
             // 6) runs into it from the side and is blocked without using up the move, so the "d"
             // can still be made.
             putInCorridor(b, p, 8, 6);
             openSquare(b, 8, 7);
         },
         1,
         "ld\n",
         moves(1) + kDirection + kBlocked + moves(1) + kDirection + kBoard,
         {8, 7},
         0,
         "\n",
         {{8, 6}},
         {}},
        {"the door just left is closed for the rest of the movement",
         [](Board& b, Player& p) {
             // Leaving takes one of the two moves. The "d" would lead back through door 1 and is
             // blocked, the count stays at 1, and the "r" uses it.
             putInRoom(b, p, 5);
             openAt(b, exitOf(5, 1));
             openSquare(b, 8, 9);
         },
         2,
         "1dr\n",
         moves(2) + kBoard + moves(2) + kDoorPrompt + kBoard + moves(1) + kDirection + kBlocked +
             moves(1) + kDirection + kBoard,
         {8, 9},
         0,
         "\n",
         {exitOf(5, 1)},
         {gameRoom}},
        {"invalid letters and refused steps cost nothing, one letter per step",
         [](Board& b, Player& p) {
             // An unknown letter repeats just the direction prompt, while a blocked step repeats
             // the line with the moves left too. Both "R" and "r" are steps, so case does not
             // matter.
             putInCorridor(b, p, 10, 5);
             openSquare(b, 11, 5);
             openSquare(b, 12, 5);
         },
         2,
         "xuRr\n",
         moves(2) + kDirection + kInvalidDirection + kDirection + kBlocked + moves(2) + kDirection +
             kBoard + moves(1) + kDirection + kBoard,
         {12, 5},
         0,
         "\n",
         {{10, 5}, {11, 5}},
         {}},
        {"12 at the door prompt takes door 1; the 2 is no direction",
         [](Board& b, Player& p) {
             // The 3 is refused, as the room has doors 1 and 2 here. Of "12" just the 1 is read as
             // the door; the 2 stays in the input and is refused as a direction before the "r" is
             // read.
             putInRoom(b, p, 2);
             openAt(b, exitOf(2, 1));
             openAt(b, exitOf(2, 2));
             openSquare(b, 16, 3);
         },
         2,
         "3\n12\nr\n",
         moves(2) + kBoard + moves(2) + kDoorPrompt + kInvalidDoor + kDoorPrompt + kBoard +
             moves(1) + kDirection + kInvalidDirection + kDirection + kBoard,
         {16, 3},
         0,
         "\n",
         {exitOf(2, 1)},
         {portraitRoom}},
        {"a blocked door choice is asked again",
         [](Board& b, Player& p) {
             // Bob stands on the exit square of door 1, so that door exists but cannot be taken,
             // which gives a different message from the 0 that is no door at all. The open square
             // (11, 11) keeps door 2 from ending in a dead end.
             putInRoom(b, p, 5);
             Player bob;
             bob.setCharacter("Bob", 2, true);
             putInCorridor(b, bob, exitOf(5, 1).x, exitOf(5, 1).y);
             openAt(b, exitOf(5, 2));
             openSquare(b, 11, 11);
         },
         1,
         "0\n1\n2\n",
         moves(1) + kBoard + moves(1) + kDoorPrompt + kInvalidDoor + kDoorPrompt + kDoorBlocked +
             kDoorPrompt + kBoard,
         exitOf(5, 2),
         0,
         "\n",
         {},
         {gameRoom}},
        {"dead end after leaving a room, roll of 1",
         [](Board& b, Player& p) {
             // The exit square is open but nothing beside it is, so the movement ends there. All
             // four newlines are read, two more than in the first case, where the same exit has a
             // free neighbour.
             putInRoom(b, p, 1);
             openAt(b, exitOf(1, 1));
         },
         1,
         "\n\n\n\n",
         moves(1) + kBoard + kDeadEnd,
         exitOf(1, 1),
         -2,
         "",
         {},
         {drawingRoom}},
        {"dead end after leaving a room ends the movement with moves left",
         [](Board& b, Player& p) {
             // With five moves the result is -2 just as with one, so the value marks the end of
             // the movement and does not count moves.
             putInRoom(b, p, 8);
             openAt(b, exitOf(8, 1));
         },
         5,
         "1\n\nx",
         moves(5) + kBoard + moves(5) + kDoorPrompt + kBoard + kDeadEnd,
         exitOf(8, 1),
         -2,
         "x",
         {},
         {musicSalon}},
        {"boxed in before the first step",
         [](Board& b, Player& p) { putInCorridor(b, p, 10, 10); },
         3,
         "\n\nx",
         moves(3) + kDeadEnd,
         {10, 10},
         -1,
         "x",
         {},
         {}},
        {"boxed in beside a door that is not its exit square",
         [](Board& b, Player& p) { putInCorridor(b, p, 8, 6); },
         3,
         "\n\nx",
         moves(3) + kDeadEnd,
         {8, 6},
         -1,
         "x",
         {},
         {}},
        {"boxed in beside another room's door, on an exit square of its own",
         // (22, 10) is the exit square of the Loft's first door, closed here
         // as if just used; above it, an open square of the Attic.
         [](Board& b, Player& p) {
             // Expecting a dead end here shows that neither the closed door nor the open room
             // square above counts as a way out of the corridor.
             b.showDoors(6, DoorsShown::Closed);
             layFloor(b, 22, 9, 178, 26, 69, 95, true, 4);
             putInCorridor(b, p, 22, 10);
         },
         2,
         "\n\nx",
         moves(2) + kDeadEnd,
         {22, 10},
         -1,
         "x",
         {},
         {}},
        {"steps off the top and left edges are invalid moves",
         [](Board& b, Player& p) {
             // (1, 1) is the top left corner. Leaving the board gives a message of its own, not
             // the one for a blocked space, and the single move is still there for the "r".
             putInCorridor(b, p, 1, 1);
             openSquare(b, 2, 1);
         },
         1,
         "lur\n",
         moves(1) + kDirection + kInvalidMove + moves(1) + kDirection + kInvalidMove + moves(1) +
             kDirection + kBoard,
         {2, 1},
         0,
         "\n",
         {{1, 1}},
         {}},
        {"steps off the bottom and right edges are invalid moves",
         [](Board& b, Player& p) {
             // (27, 26) is the opposite corner, the last column and the last row, so this checks
             // the upper limits as the case before checks the lower ones.
             putInCorridor(b, p, 27, 26);
             openSquare(b, 26, 26);
         },
         1,
         "dRL\n",
         moves(1) + kDirection + kInvalidMove + moves(1) + kDirection + kInvalidMove + moves(1) +
             kDirection + kBoard,
         {26, 26},
         0,
         "\n",
         {{27, 26}},
         {}},
    };

    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = handBoard();
        Player player = ann();
        // ann() clears this flag; it is set again so that the check below proves moveByDie clears
        // it.
        player.canRoll = true;
        c.setup(board, player);
        int movesLeft = c.roll;
        std::string text;
        std::string keysLeft;
        {
            // The transcript lives just for this block, so its text and unread keys are copied out
            // before it ends.
            Transcript t(c.keys);
            moveByDie(player, board, movesLeft, t.table());
            text = t.text();
            keysLeft = t.keysLeft();
        }
        const Screens screens = splitScreens(text);
        EXPECT_EQ(screens.outline, c.outline);
        EXPECT_EQ(keysLeft, c.keysLeft);
        EXPECT_EQ(movesLeft, c.movesLeft);
        EXPECT_FALSE(player.canRoll);
        EXPECT_EQ(player.getX(), c.end.x);
        EXPECT_EQ(player.getY(), c.end.y);

        const BoardSpace& at = board[c.end.x][c.end.y];
        const int room = at.roomNumber();
        // A suggestion is allowed exactly when the movement ends in a room; roomNumber() is 0 in
        // the corridor.
        EXPECT_EQ(player.canSuggest, room != 0);
        if (room != 0) {
            // The square in the table is checked against the suspect's own square as well, since a
            // token in a room must stand there and nowhere else.
            EXPECT_EQ(c.end, suspectSquare(room, player.getSuspect()));
            EXPECT_EQ(lookOf(at), look(showTokenEnteredByDie, player.getSuspect(), false));
        } else {
            EXPECT_EQ(lookOf(at), look(showCorridorToken, player.getSuspect(), false));
        }
        for (Square left : c.emptyCorridor) {
            EXPECT_EQ(lookOf(board[left.x][left.y]), look(showEmptyCorridor))
                << left.x << "," << left.y;
        }
        for (Square left : c.emptyRoom) {
            EXPECT_EQ(lookOf(board[left.x][left.y]), look(showEmptyRoom))
                << left.x << "," << left.y;
        }
        expectAllDoorsOpen(board);
        // The last redraw shows the board as the movement leaves it.
        if (!screens.boards.empty()) {
            EXPECT_EQ(screens.boards.back(), drawn(board));
        }
    }
}

TEST(MoveByDie, DoorChoiceShowsNumbersThenTheRoomStaysClosed) {
    Board board = handBoard();
    Player player = ann();
    putInRoom(board, player, 5);
    for (int number = 1; number <= 4; ++number) {
        openAt(board, exitOf(5, number));
    }
    // The square right of door 3's exit, where the "R" leads. It also keeps that exit from being a
    // dead end.
    openSquare(board, 11, 16);

    // The expected boards draw the doors into the floor, apart from the
    // board's own doors.
    const auto withDoorFloors = [](Board expected, void (*show)(BoardSpace&, const Door&)) {
        // The board is passed by value, so the caller's stays as it is. Each door is drawn into a
        // copy of its floor, which is then put back.
        for (int number = 1; number <= 4; ++number) {
            const Door& door = doorsOf(5).first[number - 1];
            BoardSpace floor = expected.floorAt(door.door.x, door.door.y);
            show(floor, door);
            expected.setFloor(door.door.x, door.door.y, floor);
        }
        return expected;
    };
    const Board choosing = withDoorFloors(board, showDoorNumber);

    // Leave by door 3, try to step back through it, then walk on.
    Board afterLeaving = board;
    int movesLeft = 2;
    std::string text;
    {
        Transcript t("3\nlR\n");
        moveByDie(player, board, movesLeft, t.table());
        text = t.text();
    }
    const Screens screens = splitScreens(text);
    // The drawings are the door choice, the board after leaving and the board after the step. The
    // check must stop the test on failure because the first two are read by index below.
    ASSERT_EQ(screens.boards.size(), 3u);
    EXPECT_EQ(screens.boards[0], drawn(choosing));
    EXPECT_EQ(screens.outline, moves(2) + kBoard + moves(2) + kDoorPrompt + kBoard + moves(1) +
                                   kDirection + kBlocked + moves(1) + kDirection + kBoard);
    EXPECT_EQ(player.getX(), 11);
    EXPECT_EQ(player.getY(), 16);
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // withDoorFloors takes. The board was copied before the movement, so the token still has to be
    // moved to the exit square below.
    afterLeaving = withDoorFloors(
        afterLeaving, [](BoardSpace& floor, const Door& door) { showDoor(floor, door, false); });
    afterLeaving.putToken(1, exitOf(5, 3), Arrival::Corridor);
    // After leaving, each door shows its arrow again (drawn the same whether
    // open or not).
    EXPECT_EQ(screens.boards[1], drawn(afterLeaving));
    expectAllDoorsOpen(board);
}

// Two movements on one board: the first leaves room 1 and closes its door, the second goes back in
// by that same door. It would be blocked if the first had left the door closed.
TEST(MoveByDie, DoorsOfTheRoomLeftAreOpenForTheNextMovement) {
    Board board = handBoard();
    Player player = ann();
    putInRoom(board, player, 1);
    openAt(board, exitOf(1, 1));
    openSquare(board, 8, 7);
    int movesLeft = 1;
    {
        Transcript t("\n\n");
        moveByDie(player, board, movesLeft, t.table());
    }
    // The second movement starts from this exit square, so there is no point in going on if the
    // first ended elsewhere.
    ASSERT_EQ(player.getX(), 7);
    ASSERT_EQ(player.getY(), 7);

    movesLeft = 2;
    Transcript t("u\n");
    moveByDie(player, board, movesLeft, t.table());
    EXPECT_EQ(player.getX(), suspectSquare(1, 1).x);
    EXPECT_EQ(player.getY(), suspectSquare(1, 1).y);
    EXPECT_TRUE(player.canSuggest);
    EXPECT_EQ(lookOf(board[7][7]), look(showEmptyCorridor));
}

TEST(MoveByDie, EveryEntryLandsOnTheOwnSquareWhateverTheDoor) {
    for (const Door& door : kDoors) {
        for (int suspect : {1, 6}) {
            SCOPED_TRACE("room " + std::to_string(door.room) + " door " +
                         std::to_string(door.number) + " suspect " + std::to_string(suspect));
            Board board = handBoard();
            Player player;
            player.setCharacter("Ann", suspect, true);
            player.canSuggest = false;
            putInCorridor(board, player, door.exit.x, door.exit.y);
            // A door's arrow points the way into the room from its exit square, so it gives the
            // key to press: up for door 1 of room 1, entered from (7, 7). An arrow that is none of
            // the three named counts as right.
            const char key = door.arrow == kArrowUp     ? 'u'
                             : door.arrow == kArrowDown ? 'd'
                             : door.arrow == kArrowLeft ? 'l'
                                                        : 'r';
            // A full roll shows that entering ends the movement at once, with the newline still
            // unread.
            int movesLeft = 6;
            Transcript t(std::string(1, key) + "\n");
            moveByDie(player, board, movesLeft, t.table());
            const Square own = suspectSquare(door.room, suspect);
            EXPECT_EQ(player.getX(), own.x);
            EXPECT_EQ(player.getY(), own.y);
            EXPECT_EQ(lookOf(board[own.x][own.y]),
                      look(showTokenEnteredByDie, player.getSuspect(), false));
            EXPECT_TRUE(player.canSuggest);
            EXPECT_EQ(t.keysLeft(), "\n");
        }
    }
}

// The "x" is refused and the next read finds no more keys. The exception must get out of
// moveByDie, or the prompt would be repeated without end.
TEST(MoveByDie, EndedInputStopsTheMovement) {
    Board board = handBoard();
    Player player = ann();
    putInCorridor(board, player, 10, 5);
    openSquare(board, 11, 5);
    int movesLeft = 3;
    Transcript t("x");
    EXPECT_THROW(moveByDie(player, board, movesLeft, t.table()), InputEnded);
}

// A walk on an 80 x 24 terminal: what the terminal shows whenever the game
// asks, with the token's square at that moment.
struct WalkFrame {
    Square token;
    std::vector<std::string> rows;
};

// Turns the game's output into frames. The pointers are borrowed and must all be set, and their
// objects alive, before take() is called.
struct WalkWatch {
    ScreenBuffer* screen = nullptr;
    const std::string* sink = nullptr;
    TerminalScreen* terminal = nullptr;
    const Player* player = nullptr;
    // How many bytes of the sink the terminal has already been given. The sink has to keep growing
    // and never be emptied, or the offset would no longer fit.
    size_t fed = 0;
    std::vector<WalkFrame> frames;

    void take() {
        // Output still held in the buffer must reach the sink first, or the frame would show the
        // screen of an earlier moment. Then just the new bytes are fed, as feeding old ones again
        // would repeat their effect on the terminal.
        screen->flushPending();
        terminal->feed(sink->substr(fed));
        fed = sink->size();
        WalkFrame frame{{player->getX(), player->getY()}, {}};
        for (int y = 0; y < 24; ++y) {
            frame.rows.push_back(terminal->row(y));
        }
        frames.push_back(frame);
    }
};

// Ann walks six squares up a corridor from (8, 9) to (8, 3), the top of the
// board, on an 80 x 24 terminal, classic or not.
std::vector<WalkFrame> walkUpAt80By24(bool classic, Board& board, Player& player) {
    // Opens the six squares from (8, 3) to (8, 8), one for each "u" typed; the token itself starts
    // one below them.
    for (int y = 3; y <= 8; ++y) {
        openSquare(board, 8, y);
    }
    putInCorridor(board, player, 8, 9);
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.setClassic(classic);
    screen.resize(80, 24);
    screen.assumeCleared(7);
    Console console(screen);
    TerminalScreen terminal(80, 24);
    WalkWatch watch;
    watch.screen = &screen;
    watch.sink = &sink;
    watch.terminal = &terminal;
    watch.player = &player;
    std::istringstream keys("uuuuuu\n");
    // The streams go back however the walk ends.
    struct Streams {
        // Hold the buffers the streams had before. This object is declared after screen and keys
        // and so is destroyed before them, which means std::cout and std::cin never point at a
        // buffer that is gone.
        std::streambuf* out;
        std::streambuf* in;
        ~Streams() {
            std::cout.rdbuf(out);
            std::cin.rdbuf(in);
            std::cin.clear();
        }
    } streams{std::cout.rdbuf(&screen), std::cin.rdbuf(keys.rdbuf())};
    Table table(console);
    // Called whenever the table asks for something, so a frame shows what the player sees while
    // choosing the next step.
    table.setAskListener([&watch](const Asked&) { watch.take(); });
    int movesLeft = 6;
    try {
        moveByDie(player, board, movesLeft, table);
    } catch (const InputEnded&) {
        // Turns an unexpected further question into a failure that names the square, and the
        // frames taken so far are still returned.
        ADD_FAILURE() << "the walk asked for more keys at (" << player.getX() << ", "
                      << player.getY() << ")";
    }
    // No question follows the sixth step, so the listener does not run for it and the frame is
    // taken by hand.
    watch.take();  // the last step's screen
    return watch.frames;
}

// The terminal row that shows the token's face, or -1: it is the only token
// on the board.
int tokenRow(const WalkFrame& frame, char face) {
    // Finds the first row holding the character, so the face must not occur in any other text on
    // the screen.
    for (size_t row = 0; row < frame.rows.size(); ++row) {
        if (frame.rows[row].find(face) != std::string::npos) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

TEST(MoveByDie, AtASmallTerminalTheWalkingTokensRowStaysInView) {
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "aids");
        Board board = handBoard();
        Player player = ann();
        const std::vector<WalkFrame> frames = walkUpAt80By24(classic, board, player);
        EXPECT_EQ(player.getY(), 3);
        // Read from the board after the walk, where the token's square has its face in the right
        // half.
        const char face = static_cast<char>(board[player.getX()][player.getY()].getRightChar());
        // The first prompt comes before any board; then one frame a step.
        ASSERT_EQ(frames.size(), 7u);
        // Counts the steps whose token is out of view, so that the classic view is shown to hide
        // some and the row checks are not met by visible rows alone.
        int hiddenSteps = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            const WalkFrame& frame = frames[i];
            SCOPED_TRACE("step to row " + std::to_string(frame.token.y));
            // The last frame is the screen as the walk leaves it, for what is
            // written below it next (the turn's menu).
            const bool walkOver = i + 1 == frames.size();
            const int row = tokenRow(frame, face);
            // With the aids the view follows the token while the walk goes on. The steps checked
            // here go to rows 8 down to 4, so min(3, y - 1) comes to 3 for each of them.
            if (!classic && !walkOver) {
                EXPECT_GE(row, 0);
                // Three rows of the board above it where the board has them.
                EXPECT_GE(row, std::min(3, frame.token.y - 1));
                continue;
            }
            // The bottom, as it always was: the board's row y is the screen's
            // line y - 1, and the view shows lines 5 to 27 of a step's 28
            // (line 4 on), 4 to 26 of the 27 the walk leaves.
            const int bottomTop = walkOver ? 4 : 5;
            // Trailing blanks are cut off before comparing. For a row of blanks find_last_not_of
            // gives npos, which plus 1 is 0, so the result is an empty string.
            const std::string last =
                frame.rows[23].substr(0, frame.rows[23].find_last_not_of(' ') + 1);
            EXPECT_EQ(row, frame.token.y - 1 >= bottomTop ? frame.token.y - 1 - bottomTop : -1);
            EXPECT_EQ(last,
                      classic ? " more above: PgUp, Home" : " more above: PgUp, Shift-Up, Home");
            hiddenSteps += row < 0 ? 1 : 0;
        }
        if (classic) {
            // Rows 5, 4 and 3 are above the view.
            EXPECT_EQ(hiddenSteps, 3);
        }
    }
}

}  // namespace
