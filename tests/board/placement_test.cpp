/*
 * Checks how a suggestion moves a suspect's token and a weapon into a room, and how the secret
 * passage moves a player between corner rooms. Each test puts tokens on a hand-made board, makes
 * one or more calls to placeSuggested or useSecretPassage, then compares the player's stored
 * position, the turn flags and the looks of the squares involved. A player's coordinates and the
 * drawn board are separate records of one token, so the checks cover both, along with the square
 * the token left.
 */
#include "board/placement.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/geometry.h"
#include "board/looks.h"
#include "board/movement.h"
#include "flow/player.h"
#include "screens/turnmenu.h"
#include "support/handboard.h"
#include "support/transcript.h"

namespace {

// The seven slots as the game sets them up, every token on its starting
// square; only suspects 1 and 5 are played by a person.
struct Table {
    Board board = handBoard();
    Player slots[kSlotCount];

    Table() {
        for (int k = 0; k <= 6; ++k) {
            const bool played = k == 1 || k == 5;
            slots[k].setCharacter(played ? "Ann" : "Computer", k, played);
            // Slot 0 gets a character but no square, so only slots 1 to 6 have tokens on the
            // board.
            if (k > 0) {
                putInCorridor(board, slots[k], slots[k].getX(), slots[k].getY());
            }
        }
    }
};

// Checks the slot's coordinates, its flag and the drawn square together, since a move that updated
// only the slot or only the board would leave the two disagreeing.
void expectPlacedAt(const Table& table, int suspect, int room) {
    const Player& slot = table.slots[suspect];
    const Square own = suspectSquare(room, suspect);
    EXPECT_EQ(slot.getX(), own.x) << "suspect " << suspect;
    EXPECT_EQ(slot.getY(), own.y) << "suspect " << suspect;
    EXPECT_TRUE(slot.movedBySuggestion) << "suspect " << suspect;
    EXPECT_EQ(lookOf(table.board[own.x][own.y]), look(showTokenPlaced, slot.getSuspect(), false))
        << "suspect " << suspect;
}

// Where the weapon shows: the room whose square has its look, 0 for none.
// Every other room's square for it must be an empty room square.
int roomShowing(const Board& board, int weapon) {
    int showing = 0;
    // Goes through all nine rooms even after a hit, so a weapon left behind in an earlier room is
    // reported as a second showing. If that happens, the last room found is returned.
    for (int room = 1; room <= 9; ++room) {
        const Square square = weaponSquare(room, weapon);
        const std::string seen = lookOf(board[square.x][square.y]);
        if (seen == look(showWeapon, weapon)) {
            EXPECT_EQ(showing, 0) << "weapon " << weapon << " shows in two rooms";
            showing = room;
        } else {
            EXPECT_EQ(seen, look(showEmptyRoom)) << "weapon " << weapon << " room " << room;
        }
    }
    return showing;
}

TEST(PlaceSuggested, CorridorSquareOfANonPlayerIsFreedAndSteppable) {
    Table table;
    Player& tully = table.slots[3];
    ASSERT_FALSE(tully.isInPlay());
    // Copied before the call, because tully refers to the slot itself and its coordinates change
    // once the token is placed.
    const Square start{tully.getX(), tully.getY()};
    // The square has to be blocked beforehand, or finding it free afterwards would prove nothing.
    ASSERT_FALSE(table.board[start.x][start.y].isOpen());

    placeSuggested(5, 3, 1, table.slots, table.board);

    expectPlacedAt(table, 3, 5);
    EXPECT_EQ(lookOf(table.board[start.x][start.y]), look(showEmptyCorridor));
    EXPECT_EQ(roomShowing(table.board, 1), 5);
    EXPECT_FALSE(table.slots[1].movedBySuggestion);

    // Another token may now walk onto the freed square.
    Player walker;
    walker.setCharacter("Ann", 1, true);
    // The walker starts one square below, at start.y + 1. The single move "u" lowers y by one, so
    // it ends exactly on the freed square.
    putInCorridor(table.board, walker, start.x, start.y + 1);
    int movesLeft = 1;
    Transcript t("u\n");
    moveByDie(walker, table.board, movesLeft, t.table());
    EXPECT_EQ(walker.getX(), start.x);
    EXPECT_EQ(walker.getY(), start.y);
}

TEST(PlaceSuggested, TokenInAnotherRoomLeavesAnEmptyRoomSquare) {
    Table table;
    putInRoom(table.board, table.slots[2], 3);
    const Square before = suspectSquare(3, 2);

    placeSuggested(8, 2, 4, table.slots, table.board);

    expectPlacedAt(table, 2, 8);
    EXPECT_EQ(lookOf(table.board[before.x][before.y]), look(showEmptyRoom));
    EXPECT_EQ(roomShowing(table.board, 4), 8);
}

TEST(PlaceSuggested, TokenAlreadyInTheRoomIsRedrawnOnItsOwnSquare) {
    Table table;
    putInRoom(table.board, table.slots[1], 6);

    // The square left and the square entered are the same here. If the old square were emptied
    // after the token was drawn, the token would vanish.
    placeSuggested(6, 1, 2, table.slots, table.board);

    // Only the background changes: dark red by die, magenta now.
    expectPlacedAt(table, 1, 6);
}

TEST(PlaceSuggested, AWeaponShowsOnlyInTheLastRoomItWasNamedIn) {
    Table table;
    placeSuggested(1, 4, 3, table.slots, table.board);
    EXPECT_EQ(roomShowing(table.board, 3), 1);
    // A different suspect is named the second time, so the first token must stay in room 1 while
    // weapon 3 moves from room 1 to room 9.
    placeSuggested(9, 6, 3, table.slots, table.board);
    EXPECT_EQ(roomShowing(table.board, 3), 9);
    expectPlacedAt(table, 4, 1);
    expectPlacedAt(table, 6, 9);
}

TEST(PlaceSuggested, AllSixTokensAndWeaponsFitInOneRoom) {
    for (int room = 1; room <= 9; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        Table table;
        for (int item = 1; item <= 6; ++item) {
            placeSuggested(room, item, item, table.slots, table.board);
        }
        // Checked only after all six pairs are placed: if two items shared a square, the later one
        // would have drawn over the earlier.
        for (int item = 1; item <= 6; ++item) {
            expectPlacedAt(table, item, room);
            EXPECT_EQ(roomShowing(table.board, item), room) << "weapon " << item;
        }
    }
}

TEST(PlaceSuggested, OwnSuspectFromTheRoomItEnteredChangesNothingShown) {
    Table table;
    // The slot still records the corridor square where the turn began; the
    // token itself has walked into the room.
    Player& ann = table.slots[1];
    // A copy, so putInRoom changes the board and current but leaves slot 1 holding the corridor
    // coordinates. placeSuggested gets the slots and therefore works from the outdated position.
    Player current = ann;
    const Square start{ann.getX(), ann.getY()};
    putInRoom(table.board, current, 2);

    placeSuggested(2, 1, 5, table.slots, table.board);

    expectPlacedAt(table, 1, 2);
    EXPECT_EQ(lookOf(table.board[start.x][start.y]), look(showEmptyCorridor));
}

struct PassageCase {
    int from;
    int suspect;
    // Written out as coordinates instead of being computed with suspectSquare, so a mistake in the
    // geometry cannot hide in both sides of the comparison.
    Square target;
};

TEST(UseSecretPassage, TargetsAndFlags) {
    const PassageCase cases[] = {
        {1, 1, {22, 20}}, {9, 1, {3, 3}}, {4, 1, {3, 23}}, {7, 1, {24, 5}},
        {1, 6, {24, 21}}, {9, 6, {5, 6}}, {4, 6, {7, 21}}, {7, 6, {25, 7}},
    };
    for (const PassageCase& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.from) + " suspect " + std::to_string(c.suspect));
        Board board = handBoard();
        Player player;
        player.setCharacter("Ann", c.suspect, true);
        putInRoom(board, player, c.from);
        const Square before = suspectSquare(c.from, c.suspect);
        // As the turn loop leaves them before the passage.
        player.canRoll = true;
        player.canSuggest = false;
        player.canUsePassage = false;

        useSecretPassage(player, board);

        EXPECT_EQ(player.getX(), c.target.x);
        EXPECT_EQ(player.getY(), c.target.y);
        EXPECT_EQ(board[c.target.x][c.target.y].roomNumber(), passageTarget(c.from));
        EXPECT_EQ(lookOf(board[c.target.x][c.target.y]),
                  look(showTokenPlaced, player.getSuspect(), false));
        EXPECT_EQ(lookOf(board[before.x][before.y]), look(showEmptyRoom));
        EXPECT_TRUE(player.canSuggest);
        EXPECT_FALSE(player.canRoll);
        EXPECT_FALSE(player.canUsePassage);

        // The menu then offers a suggestion, and no roll or passage.
        Transcript t("s\n");
        EXPECT_EQ(turnMenu(t.table(), player), 'S');
        EXPECT_EQ(t.text(),
                  "        Please choose one of the following:\n"
                  "             Make a [S]uggestion\n"
                  "             Make an [A]ccusation\n"
                  "             [E]nd Turn\n"
                  "        Selection:  ");
    }
}

TEST(UseSecretPassage, OutsideACornerRoomChangesNothing) {
    // Room 0 stands for a corridor square. The others are the rooms that do not appear as a
    // starting room in the cases above.
    for (int room : {0, 2, 3, 5, 6, 8}) {
        SCOPED_TRACE("room " + std::to_string(room));
        Board board = handBoard();
        Player player;
        player.setCharacter("Ann", 3, true);
        if (room == 0) {
            putInCorridor(board, player, 10, 10);
        } else {
            putInRoom(board, player, room);
        }
        // All three flags are the reverse of what a successful passage leaves, so a call that
        // wrongly set even one of them would be noticed.
        player.canRoll = true;
        player.canUsePassage = true;
        player.canSuggest = false;
        const Board before = board;
        const int x = player.getX();
        const int y = player.getY();

        useSecretPassage(player, board);

        EXPECT_TRUE(sameBoard(board, before));
        EXPECT_EQ(player.getX(), x);
        EXPECT_EQ(player.getY(), y);
        EXPECT_TRUE(player.canRoll);
        EXPECT_TRUE(player.canUsePassage);
        EXPECT_FALSE(player.canSuggest);
    }
}

}  // namespace
