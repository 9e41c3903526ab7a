// The shipped mansion (data/boardinfo.dat) against the fixed places the game
// relies on: doors, exit squares, suspect and weapon squares, starting
// squares, and that every room can be reached from every starting square.
// Then what stands on a board, on small boards made by hand, and how the
// squares show it.

#include "board/board.h"

#include <gtest/gtest.h>

#include <cctype>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "board/geometry.h"
#include "board/looks.h"
#include "cards/card.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/handboard.h"

namespace {

// The expected looks of the shipped board are built by running the game's own show functions on a
// blank BoardSpace and reading the parts back, so no colours or characters are written out as
// numbers for them. The ShippedBoard tests share one board, loaded once before the first of them,
// and only read it; squares are looked up by place in the tables of doors, suspects and weapons
// and compared as text. The tests after it each start from a hand board of their own, put tokens,
// weapons and door states on it, and check both what the squares show and what the board answers
// about them.
std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}
std::string at(Square square) {
    return at(square.x, square.y);
}

// What a square shows and whether it can be stepped on. The room number is left out, so squares of
// different rooms with the same look compare equal; a test that cares about the room checks
// roomNumber() beside this.
struct Look {
    int leftChar, rightChar, leftColour, rightColour;
    bool open;
    bool operator==(const Look& other) const {
        return leftChar == other.leftChar && rightChar == other.rightChar &&
               leftColour == other.leftColour && rightColour == other.rightColour &&
               open == other.open;
    }
    bool operator!=(const Look& other) const { return !(*this == other); }
};

// The values must stay in the order of Look's fields: four of them are plain ints, so two swapped
// by mistake would still compile.
Look partsOf(const BoardSpace& space) {
    return {space.getLeftChar(), space.getRightChar(), space.getLeftColour(),
            space.getRightColour(), space.isOpen()};
}

// A look of 221 and 95, both in 120, and open gives "221/95 in 120/120 open". The tests compare
// these texts rather than the structs, so that a failure prints both sides in a readable form.
std::string describe(const Look& look) {
    return std::to_string(look.leftChar) + "/" + std::to_string(look.rightChar) + " in " +
           std::to_string(look.leftColour) + "/" + std::to_string(look.rightColour) +
           (look.open ? " open" : " closed");
}

// Runs `show` on a fresh square and returns what it left there. Parts that `show` does not touch
// keep the values of a default BoardSpace.
template <typename Show, typename... Args>
Look looksLike(Show show, Args... args) {
    BoardSpace space;
    show(space, args...);
    return partsOf(space);
}

const Look kCorridor = looksLike(showEmptyCorridor);
const Look kRoomFloor = looksLike(showEmptyRoom);

// One step from a square in the direction an arrow points.
Square stepAlong(Square from, unsigned char arrow) {
    // Rows are counted downwards, so up lowers y: from (10, 5) an up arrow leads to (10, 4).
    switch (arrow) {
        case kArrowUp:
            return {from.x, from.y - 1};
        case kArrowDown:
            return {from.x, from.y + 1};
        case kArrowLeft:
            return {from.x - 1, from.y};
        case kArrowRight:
            return {from.x + 1, from.y};
        // (0, 0) is outside the playing area, so an arrow of any other kind cannot lead to a door
        // and the comparison with the door's square fails.
        default:
            return {0, 0};
    }
}

// No diagonals: everything built on these steps, from reach to dead ends, counts straight moves
// only.
const Square kNeighbourSteps[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// Googletest makes a new fixture object for each test, so the board is static to be loaded just
// once. A test that changed it would change what the tests after it see; those that need to move
// something use a board of their own.
class ShippedBoard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // loadBoard takes no path, so the data directory has to be in place before the call. It
        // need not outlive this function: the squares are kept in the board.
        DataDir dir;
        loadBoard(board);
    }

    static const BoardSpace& space(Square square) { return board[square.x][square.y]; }

    // Goes by the table of doors and not by the square's look, so a door that is drawn wrongly in
    // the file still counts as one here.
    static bool isDoor(int x, int y) {
        for (const Door& door : kDoors) {
            if (door.door == Square{x, y}) {
                return true;
            }
        }
        return false;
    }

    // isOpenAt comes first because it answers false outside the playing area; callers pass
    // neighbours of edge squares, and the grid must not be indexed with those. The room test is
    // needed too, since an open door is open but belongs to its room.
    static bool isCorridor(int x, int y) {
        return isOpenAt(board, x, y) && board[x][y].roomNumber() == 0;
    }

    // True for the exit square of any door, whichever room it belongs to; isExitSquareOf is the
    // one that asks about a single room.
    static bool isExit(int x, int y) {
        for (const Door& door : kDoors) {
            if (door.exit == Square{x, y}) {
                return true;
            }
        }
        return false;
    }

    // Squares a room's name may use: neither a door nor any token's or
    // weapon's square.
    static bool isFixedRoomSquare(int x, int y) {
        if (isDoor(x, y)) {
            return true;
        }
        for (int room = 1; room <= kRoomCount; ++room) {
            // Suspects and weapons are both numbered 1 to 6, so one loop serves both tables.
            for (int item = 1; item <= 6; ++item) {
                if (suspectSquare(room, item) == Square{x, y} ||
                    weaponSquare(room, item) == Square{x, y}) {
                    return true;
                }
            }
        }
        return false;
    }

    // Corridor squares a token can reach from `start` by steps onto open
    // corridor squares.
    static std::set<std::pair<int, int>> reachableFrom(Square start) {
        // The start counts as reached without being checked itself. Pairs stand in for Square here
        // because a std::set needs an ordering.
        std::set<std::pair<int, int>> seen{{start.x, start.y}};
        std::queue<Square> next;
        next.push(start);
        while (!next.empty()) {
            const Square here = next.front();
            next.pop();
            for (const Square step : kNeighbourSteps) {
                const Square there{here.x + step.x, here.y + step.y};
                // insert() reports true only for a square not met before, so each square is queued
                // at most once and the search ends. Stepping from (10, 5) to (11, 5) and back
                // finds (10, 5) in the set and queues nothing.
                if (isCorridor(there.x, there.y) && seen.insert({there.x, there.y}).second) {
                    next.push(there);
                }
            }
        }
        return seen;
    }

    static Board board;
};

Board ShippedBoard::board;

TEST_F(ShippedBoard, DoorsBelongToTheirRoomsOpenShowTheirArrowsAndFaceTheirExitSquares) {
    for (const Door& door : kDoors) {
        const BoardSpace& square = space(door.door);
        EXPECT_EQ(square.roomNumber(), door.room) << "door " << at(door.door);
        // The expected door is drawn on a blank square, which has no part in the room check; that
        // is why the room number is compared on its own above.
        BoardSpace expected;
        showDoor(expected, door, true);
        EXPECT_EQ(describe(partsOf(square)), describe(partsOf(expected)))
            << "door " << at(door.door);
        EXPECT_TRUE(stepAlong(door.exit, door.arrow) == door.door)
            << "door " << at(door.door) << " is not one step from its exit square " << at(door.exit)
            << " along its arrow";
        // The same arrow is followed twice: with an exit square at (10, 5) and an up arrow, the
        // door must be at (10, 4) and (10, 3) must belong to the room.
        const Square inside = stepAlong(door.door, door.arrow);
        EXPECT_EQ(space(inside).roomNumber(), door.room)
            << "door " << at(door.door) << " points at " << at(inside) << ", not into its room";
    }
}

TEST_F(ShippedBoard, ExitAndStartingSquaresAreOpenCorridor) {
    std::vector<std::pair<Square, std::string>> squares;
    for (const Door& door : kDoors) {
        squares.push_back({door.exit, "exit square"});
    }
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        squares.push_back({startingSquare(suspect), "starting square"});
    }
    // The described look ends in open or closed, so comparing it with the corridor's also checks
    // that the square can be stepped on.
    for (const auto& [square, what] : squares) {
        EXPECT_EQ(space(square).roomNumber(), 0) << what << " " << at(square);
        EXPECT_EQ(describe(partsOf(space(square))), describe(kCorridor))
            << what << " " << at(square);
    }
}

// Nine rooms with six suspects and six weapons each make 108 squares. That they are closed is
// checked through the look, which carries the open flag.
TEST_F(ShippedBoard, SuspectAndWeaponSquaresAreClosedEmptyFloorOfTheirRoom) {
    for (int room = 1; room <= kRoomCount; ++room) {
        for (int item = 1; item <= 6; ++item) {
            for (const auto& [square, what] : {std::pair{suspectSquare(room, item), "suspect"},
                                               std::pair{weaponSquare(room, item), "weapon"}}) {
                EXPECT_EQ(space(square).roomNumber(), room)
                    << what << " " << item << "'s square " << at(square);
                // Plain floor: no name letter under a token or a weapon.
                EXPECT_EQ(describe(partsOf(space(square))), describe(kRoomFloor))
                    << what << " " << item << "'s square " << at(square) << " in room " << room;
            }
        }
    }
}

// Only corridor and doors can be stepped on; everything else is a room square
// (closed) or wall (closed, room 0, one look that is neither corridor nor
// floor).
TEST_F(ShippedBoard, EverySquareIsCorridorDoorRoomOrWall) {
    bool wallSeen = false;
    Look wall{};
    for (int y = 1; y < kBoardRows; ++y) {
        for (int x = 1; x < kBoardColumns; ++x) {
            const BoardSpace& square = board[x][y];
            const Look look = partsOf(square);
            const int room = square.roomNumber();
            ASSERT_TRUE(room >= 0 && room <= kRoomCount) << at(x, y) << " has room " << room;
            // Doors have a test of their own for look and arrow; only the range of their room
            // number is checked here.
            if (isDoor(x, y)) {
                continue;
            }
            if (room != 0) {
                EXPECT_FALSE(square.isOpen()) << "room square " << at(x, y) << " is open";
            } else if (square.isOpen()) {
                EXPECT_EQ(describe(look), describe(kCorridor)) << "corridor square " << at(x, y);
            } else {
                // The first wall square met becomes the model for the others, so the test demands
                // that all walls look alike without fixing which look that is.
                if (!wallSeen) {
                    wall = look;
                    wallSeen = true;
                }
                EXPECT_EQ(describe(look), describe(wall)) << "wall square " << at(x, y);
            }
        }
    }
    // Without a single wall square, `wall` would still hold zeros and the two comparisons below
    // would say nothing about the file.
    ASSERT_TRUE(wallSeen);
    EXPECT_NE(describe(wall), describe(kRoomFloor));
    // Only the character is compared: a wall that differed from the corridor by colour alone would
    // fail.
    EXPECT_NE(wall.leftChar, kCorridor.leftChar) << "walls look like corridor";
}

// Every room square that is not floor carries a name letter; read row by row
// they spell the room's name, on the room's background, away from the doors.
TEST_F(ShippedBoard, EachRoomShowsItsNameOnSquaresNoTokenOrWeaponUses) {
    // The high four bits of a colour are the background and the low four the letter's own colour:
    // 120 is 0x78, background 7 with colour 8. Masking with 0xF0 keeps the background in place,
    // here 112.
    const int background = kRoomFloor.leftColour & 0xF0;
    for (int room = 1; room <= kRoomCount; ++room) {
        std::string name;
        for (int y = 1; y < kBoardRows; ++y) {
            std::string line;
            for (int x = 1; x < kBoardColumns; ++x) {
                const BoardSpace& square = board[x][y];
                // A skipped square adds nothing to the line, not even a blank. Two letters with a
                // whole square of plain floor between them would therefore be read as joined; a
                // gap inside a name has to come from a blank or a floor half on a name square.
                if (square.roomNumber() != room || isDoor(x, y) || partsOf(square) == kRoomFloor) {
                    continue;
                }
                EXPECT_FALSE(isFixedRoomSquare(x, y)) << "name letters on " << at(x, y);
                EXPECT_FALSE(square.isOpen()) << "name square " << at(x, y);
                for (const Square step : kNeighbourSteps) {
                    EXPECT_FALSE(isDoor(x + step.x, y + step.y))
                        << "name square " << at(x, y) << " touches a door";
                }
                const std::pair<int, int> halves[2] = {
                    {square.getLeftChar(), square.getLeftColour()},
                    {square.getRightChar(), square.getRightColour()}};
                for (const auto& [character, colour] : halves) {
                    // Both halves are held against the floor's left half, character and colour
                    // together. A blank on another colour is not taken for floor and goes through
                    // the checks below.
                    if (character == kRoomFloor.leftChar && colour == kRoomFloor.leftColour) {
                        line += ' ';  // floor beside a letter
                        continue;
                    }
                    EXPECT_TRUE(character == ' ' || std::isupper(character))
                        << "name square " << at(x, y) << " holds character " << character;
                    EXPECT_EQ(colour & 0xF0, background) << "name square " << at(x, y);
                    EXPECT_GE(colour & 0x0F, 8) << "name square " << at(x, y) << " is not bright";
                    line += static_cast<char>(character);
                }
            }
            // Cuts the blanks at both ends and keeps those inside: in " AB C " the first letter is
            // at 1 and the last at 4, so 4 + 1 - 1 = 4 characters are kept, "AB C". A row without
            // letters gives npos and leaves the name as it is.
            const size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos) {
                const std::string words =
                    line.substr(first, line.find_last_not_of(' ') + 1 - first);
                // Rows are joined by one blank, so "AB" above "CD" reads "AB CD"; the first row
                // found gets none in front.
                name += (name.empty() ? "" : " ") + words;
            }
        }
        std::string expected = listingName(Room, room);
        for (char& c : expected) {
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char first.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(name, expected) << "room " << room;
    }
}

TEST_F(ShippedBoard, EveryRoomCanBeReachedFromEveryStartingSquare) {
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        const Square start = startingSquare(suspect);
        const auto reached = reachableFrom(start);
        for (const Door& door : kDoors) {
            // Every door is asked for, not just one per room, so a room with a second door that is
            // cut off fails too.
            EXPECT_TRUE(reached.count({door.exit.x, door.exit.y}))
                << "exit square " << at(door.exit) << " of room " << door.room
                << " cannot be reached from starting square " << at(start);
        }
        // No corridor pocket that tokens cannot get to.
        for (int y = 1; y < kBoardRows; ++y) {
            for (int x = 1; x < kBoardColumns; ++x) {
                if (isCorridor(x, y)) {
                    EXPECT_TRUE(reached.count({x, y})) << "corridor square " << at(x, y)
                                                       << " cannot be reached from " << at(start);
                }
            }
        }
    }
}

// A corridor square with a single way on is a dead end a token can be shut
// into; only exit squares may have one, since their door is the other way.
TEST_F(ShippedBoard, NoCorridorSquareIsADeadEnd) {
    for (int y = 1; y < kBoardRows; ++y) {
        for (int x = 1; x < kBoardColumns; ++x) {
            if (!isCorridor(x, y)) {
                continue;
            }
            // Doors do not count as ways on, because isCorridor accepts only room 0. A square
            // whose one corridor neighbour is on its left gets 1, which passes for an exit square
            // and fails for any other.
            int waysOn = 0;
            for (const Square step : kNeighbourSteps) {
                waysOn += isCorridor(x + step.x, y + step.y) ? 1 : 0;
            }
            EXPECT_GE(waysOn, isExit(x, y) ? 1 : 2) << "corridor square " << at(x, y);
        }
    }
}

// From a corridor square beside a door that is not one of its room's exit
// squares, the door looks open but cannot be stepped on; with the other three
// sides held by tokens, such a square would trap its token for good.
TEST_F(ShippedBoard, EveryCorridorSquareBesideADoorIsAnExitSquareOfItsRoom) {
    for (const Door& door : kDoors) {
        for (const Square step : kNeighbourSteps) {
            const Square beside{door.door.x + step.x, door.door.y + step.y};
            if (isCorridor(beside.x, beside.y)) {
                // Any exit square of the room will do, not only this door's own, so two doors of
                // one room may stand close together.
                EXPECT_TRUE(isExitSquareOf(door.room, beside.x, beside.y))
                    << "corridor square " << at(beside) << " beside door " << at(door.door)
                    << " of room " << door.room << " is none of the room's exit squares";
            }
        }
    }
}

// What a hand-made board shows on each square, read through the grid.
std::string shownAt(const Board& board, Square square) {
    return lookOf(board[square.x][square.y]);
}

// A corridor floor that looks like no other, to tell the floor from a look
// the board draws over it.
Board boardWithOddFloor(Square square) {
    // Only the look is odd: the square is still open and in room 0, so tokens treat it as
    // corridor.
    Board board = handBoard();
    layFloor(board, square.x, square.y, '#', '#', 12, 12, true, 0);
    return board;
}

TEST(BoardTokens, EachArrivalShowsItsLookAndTheSquareLeftShowsItsFloorAgain) {
    struct Case {
        const char* name;
        Square to;
        Arrival arrival;
        std::string look;
    };
    const Square gameRoom = suspectSquare(5, 4);
    const Case cases[] = {
        {"a step in the corridor", {11, 5}, Arrival::Corridor, look(showCorridorToken, 4, false)},
        {"into a room by die", gameRoom, Arrival::ByDie, look(showTokenEnteredByDie, 4, false)},
        {"into a room by passage or suggestion", gameRoom, Arrival::Placed,
         look(showTokenPlaced, 4, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Square from{10, 5};
        Board board = boardWithOddFloor(from);
        // Both looks are taken before the token is on the board, since the checks below need to
        // know what each square showed when empty.
        const std::string floor = shownAt(board, from);
        const std::string target = shownAt(board, c.to);
        board.putToken(4, from, Arrival::Corridor);
        ASSERT_EQ(shownAt(board, from), look(showCorridorToken, 4, false));
        EXPECT_FALSE(board[from.x][from.y].isOpen()) << "a square held by a token is closed";

        // The same suspect is put a second time without being taken off first; the board itself
        // has to clear the square it left.
        board.putToken(4, c.to, c.arrival);
        EXPECT_EQ(shownAt(board, c.to), c.look);
        EXPECT_NE(shownAt(board, c.to), target);
        // A token changes the look and closes the square but leaves the room number of the floor
        // beneath.
        EXPECT_EQ(board[c.to.x][c.to.y].roomNumber(), board.floorAt(c.to.x, c.to.y).roomNumber());
        EXPECT_EQ(shownAt(board, from), floor);
        EXPECT_TRUE(isOpenAt(board, from.x, from.y));
        EXPECT_TRUE(board.tokenSquare(4) == c.to);
        EXPECT_EQ(board.tokenArrival(4), c.arrival);
        EXPECT_EQ(board.suspectAt(c.to.x, c.to.y), 4);
        EXPECT_EQ(board.suspectAt(from.x, from.y), 0);
    }
}

TEST(BoardTokens, EachSuspectHasOneTokenAndTheOthersStayWhereTheyStand) {
    Board board = handBoard();
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        // A token that has not been put anywhere reports (0, 0), which is no square of the playing
        // area.
        EXPECT_TRUE(board.tokenSquare(suspect) == Square({0, 0})) << "suspect " << suspect;
        board.putToken(suspect, startingSquare(suspect), Arrival::Corridor);
    }
    // Suspect 2 goes from the corridor to room 7 and on to room 3, so a room square is left behind
    // as well and must show plain floor again.
    board.putToken(2, suspectSquare(7, 2), Arrival::Placed);
    board.putToken(2, suspectSquare(3, 2), Arrival::Placed);
    EXPECT_EQ(shownAt(board, suspectSquare(7, 2)), look(showEmptyRoom));
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        const Square square = board.tokenSquare(suspect);
        const Square expected = suspect == 2 ? suspectSquare(3, 2) : startingSquare(suspect);
        EXPECT_TRUE(square == expected) << "suspect " << suspect;
        EXPECT_EQ(board.suspectAt(square.x, square.y), suspect);
    }
}

// A floor laid again under a token, as the board file is read, leaves the
// token showing on it.
TEST(BoardTokens, ANewFloorUnderATokenKeepsTheTokenShown) {
    Board board = handBoard();
    board.putToken(6, {12, 12}, Arrival::Corridor);
    // The new floor is open and in room 3. The room number comes through at once, while the look
    // and the closed state remain the token's.
    layFloor(board, 12, 12, '#', '#', 12, 12, true, 3);
    EXPECT_EQ(shownAt(board, {12, 12}), look(showCorridorToken, 6, false));
    EXPECT_EQ(board[12][12].roomNumber(), 3);
    EXPECT_FALSE(board[12][12].isOpen());
}

TEST(BoardWeapons, AWeaponStandsInOneRoomAtATime) {
    Board board = handBoard();
    for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
        EXPECT_EQ(board.weaponRoom(weapon), 0) << "weapon " << weapon;
    }
    // Taken while the square is empty and used for both rooms below: empty room floor looks the
    // same in room 2 and room 8 of the hand board.
    const std::string floor = shownAt(board, weaponSquare(2, 3));
    board.putWeapon(3, 2);
    EXPECT_EQ(shownAt(board, weaponSquare(2, 3)), look(showWeapon, 3));
    board.putWeapon(3, 8);
    EXPECT_EQ(board.weaponRoom(3), 8);
    EXPECT_EQ(shownAt(board, weaponSquare(8, 3)), look(showWeapon, 3));
    EXPECT_EQ(shownAt(board, weaponSquare(2, 3)), floor);
    // Room 0 takes the weapon off the board, and the square it stood on shows its floor again.
    board.putWeapon(3, 0);
    EXPECT_EQ(board.weaponRoom(3), 0);
    EXPECT_EQ(shownAt(board, weaponSquare(8, 3)), floor);
}

TEST(BoardDoors, ARoomLeftShowsItsDoorsClosedOrNumberedUntilAllAreOpened) {
    Board board = handBoard();
    const RoomDoors gameRoom = doorsOf(5);
    // A door of another room, to show that changing room 5's doors leaves the rest open.
    const Door& loftDoor = doorsOf(6).first[0];
    struct Case {
        DoorsShown shown;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        std::string (*look)(const Door&);
    };
    const Case cases[] = {
        {DoorsShown::Closed, [](const Door& door) { return look(showDoor, door, false); }},
        {DoorsShown::Numbered, [](const Door& door) { return look(showDoorNumber, door); }},
    };
    for (const Case& c : cases) {
        // The second case starts from the closed doors of the first, so numbers must replace the
        // closed look without the doors being opened in between.
        board.showDoors(5, c.shown);
        EXPECT_EQ(board.doorsShown(5), c.shown);
        for (int i = 0; i < gameRoom.count; ++i) {
            const Door& door = gameRoom.first[i];
            EXPECT_EQ(shownAt(board, door.door), c.look(door)) << "door " << door.number;
            EXPECT_FALSE(board.isDoorOpen(door)) << "door " << door.number;
            EXPECT_FALSE(isOpenAt(board, door.door.x, door.door.y));
        }
        EXPECT_TRUE(board.isDoorOpen(loftDoor)) << "another room's door";
        EXPECT_EQ(board.doorsShown(6), DoorsShown::Open);
    }
    board.openAllDoors();
    for (const Door& door : kDoors) {
        EXPECT_EQ(shownAt(board, door.door), look(showDoor, door, true)) << "door " << door.number;
        EXPECT_TRUE(board.isDoorOpen(door));
    }
}

// Numbers that name no suspect, weapon or room change nothing on the board.
TEST(BoardState, NumbersOutsideTheTablesChangeNothing) {
    const Board before = handBoard();
    Board board = before;
    // 0 and 7 lie just outside the numbers 1 to 6. The square and the room passed with them are
    // valid, so only the number can be what makes the board ignore the call.
    for (int number : {0, 7, -1}) {
        board.putToken(number, {12, 12}, Arrival::Corridor);
        board.putWeapon(number, 1);
        EXPECT_TRUE(board.tokenSquare(number) == Square({0, 0}));
        EXPECT_EQ(board.weaponRoom(number), 0);
    }
    // Now the weapon is a valid one and the room is out of range: 10 is one past the last room.
    board.putWeapon(1, 10);
    board.putWeapon(1, -1);
    board.showDoors(0, DoorsShown::Closed);
    board.showDoors(10, DoorsShown::Numbered);
    EXPECT_TRUE(sameBoard(board, before));
    EXPECT_EQ(board.weaponRoom(1), 0);
    // Every token still reports (0, 0) as its square at this point, so a search by square alone
    // could wrongly find a suspect there.
    EXPECT_EQ(board.suspectAt(0, 0), 0) << "no token is taken for one on (0, 0)";
}

}  // namespace
