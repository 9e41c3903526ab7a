/*
 * Puts pieces straight into rooms without walking. Each move updates both the player's stored
 * position and the board, which must agree because later moves read the room from the square at
 * the player's position.
 */
#include "board/placement.h"

#include "board/board.h"
#include "board/geometry.h"
#include "flow/player.h"

void useSecretPassage(Player& player, Board& board) {
    // The room is read from the square the player stands on, so this must happen before the
    // position changes.
    const int x = player.getX();
    const int y = player.getY();
    const int targetRoom = passageTarget(board[x][y].roomNumber());
    if (targetRoom == 0) {
        // Only the corner rooms have a passage; anywhere else nothing moves.
        return;
    }
    player.canUsePassage = false;
    player.canRoll = false;
    player.canSuggest = false;
    const Square target = suspectSquare(targetRoom, player.getSuspect());
    board.putToken(player.getSuspect(), target, Arrival::Placed);
    player.setPosition(target.x, target.y);
    // After a passage the player may suggest, but neither roll nor use a passage again.
    player.canSuggest = true;
}

void placeSuggested(int room, int suspect, int weapon, Player slots[], Board& board) {
    int found = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        // Slots are matched by the suspect they hold, not by index.
        if (slots[i].getSuspect() == suspect) {
            found = i;
        }
    }
    Player& moved = slots[found];

    // The token leaves whatever square it stood on, the weapon whatever room.
    const Square tokenSquare = suspectSquare(room, suspect);
    moved.setPosition(tokenSquare.x, tokenSquare.y);
    moved.movedBySuggestion = true;
    board.putToken(suspect, tokenSquare, Arrival::Placed);
    board.putWeapon(weapon, room);
}
