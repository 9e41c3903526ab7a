// The ways a computer reads off the board, on hand-made boards where only
// the squares a test opens can be walked: the corridor between the Game
// Room's first door (exit (7, 9)) and the Drawing Room's door (exit (7, 7)),
// three squares long.
#include "computer/routes.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/geometry.h"
#include "flow/player.h"
#include "support/handboard.h"

namespace {

constexpr int kDrawingRoom = 1;
constexpr int kGameRoom = 5;
constexpr int kTully = 3;

// The corridor from the Game Room's first door up to the Drawing Room's.
Board corridorBetweenTheRooms() {
    Board board = handBoard();
    for (int y = 7; y <= 9; ++y) {
        openSquare(board, 7, y);
    }
    return board;
}

TEST(Routes, StepsIntoARoomCountTheCorridorAndTheStepThroughTheDoor) {
    const struct {
        const char* what;
        Square from;
        Square blocked;  // {0, 0}: nothing blocked
        int steps;
    } cases[] = {
        {"from the far end of the corridor", {7, 9}, {0, 0}, 3},
        {"from the exit square itself", {7, 7}, {0, 0}, 1},
        {"with the middle square taken", {7, 9}, {7, 8}, kNoWay},
        {"from the Game Room, out by its door", suspectSquare(kGameRoom, kTully), {0, 0}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board = corridorBetweenTheRooms();
        if (c.blocked.x != 0) {
            Player other;
            other.setCharacter("Bo", 1, true);
            putInCorridor(board, other, c.blocked.x, c.blocked.y);
        }
        EXPECT_EQ(stepsToRoom(board, c.from, kDrawingRoom), c.steps);
    }
}

TEST(Routes, TheTokensOwnSquareCountsAsFree) {
    Board board = corridorBetweenTheRooms();
    Player tully;
    tully.setCharacter("Tia", kTully, true);
    putInCorridor(board, tully, 7, 8);
    EXPECT_EQ(stepsToRoom(board, {7, 8}, kDrawingRoom), 2);
    EXPECT_EQ(RoomDistances(board, kDrawingRoom, {7, 8}).from({7, 9}), 3);
}

TEST(Routes, TheBestDoorIsTheOneWhoseWayIsShortest) {
    Board board = corridorBetweenTheRooms();
    const Square inGameRoom = suspectSquare(kGameRoom, kTully);
    // The Game Room's second door (exit (10, 11)) has a longer way round to
    // the Drawing Room's exit: up to (10, 8), left to (8, 8), then up.
    for (const Square square : {Square{10, 11}, Square{10, 10}, Square{10, 9}, Square{10, 8},
                                Square{9, 8}, Square{8, 8}, Square{8, 7}}) {
        openSquare(board, square.x, square.y);
    }
    EXPECT_EQ(bestDoor(board, inGameRoom, kGameRoom, kDrawingRoom), 1);
    EXPECT_EQ(stepsToRoom(board, inGameRoom, kDrawingRoom), 4);
    // With the short way taken by another token, the long way round it is.
    Player other;
    other.setCharacter("Bo", 1, true);
    putInCorridor(board, other, 7, 8);
    EXPECT_EQ(bestDoor(board, inGameRoom, kGameRoom, kDrawingRoom), 2);
    EXPECT_EQ(stepsToRoom(board, inGameRoom, kDrawingRoom), 9);
}

TEST(Routes, AStepFromAnExitSquareEntersTheRoom) {
    Board board = corridorBetweenTheRooms();
    Step steps[4];
    const int count = possibleSteps(board, {7, 7}, kTully, steps);
    bool enters = false;
    bool walksOn = false;
    for (int i = 0; i < count; ++i) {
        if (steps[i].key == 'U') {
            enters = steps[i].entersRoom == kDrawingRoom &&
                     steps[i].to == suspectSquare(kDrawingRoom, kTully);
        }
        walksOn = walksOn ||
                  (steps[i].key == 'D' && steps[i].entersRoom == 0 && steps[i].to == Square{7, 8});
    }
    EXPECT_TRUE(enters);
    EXPECT_TRUE(walksOn);
    EXPECT_EQ(count, 2) << "only the open squares and the door";
}

}  // namespace
