#include "board/placement.h"

#include "board/board.h"
#include "board/geometry.h"
#include "board/looks.h"
#include "flow/player.h"

void useSecretPassage(Player& player, Board& board) {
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
    showEmptyRoom(board[x][y]);
    showTokenPlaced(board[target.x][target.y], player.getColour());
    player.setPosition(target.x, target.y);
    player.canSuggest = true;
}

void placeSuggested(int room, int suspect, int weapon, Player slots[], Board& board) {
    int found = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (slots[i].getSuspect() == suspect) {
            found = i;
        }
    }
    Player& moved = slots[found];

    // The recorded square is left empty; a corridor square opens again. The
    // edge row and column outside the playing area keep their blank spaces.
    const int x = moved.getX();
    const int y = moved.getY();
    if (inPlayingArea(x, y)) {
        if (board[x][y].roomNumber() != 0) {
            showEmptyRoom(board[x][y]);
        } else {
            showEmptyCorridor(board[x][y]);
        }
    }

    // A weapon stands in one room at most.
    for (int r = 1; r <= 9; ++r) {
        const Square square = weaponSquare(r, weapon);
        showEmptyRoom(board[square.x][square.y]);
    }

    const Square tokenSquare = suspectSquare(room, suspect);
    moved.setPosition(tokenSquare.x, tokenSquare.y);
    moved.movedBySuggestion = true;
    showTokenPlaced(board[tokenSquare.x][tokenSquare.y], moved.getColour());

    const Square weaponTarget = weaponSquare(room, weapon);
    showWeapon(board[weaponTarget.x][weaponTarget.y], weapon);
}
