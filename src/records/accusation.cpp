/*
 * Runs one accusation from question to verdict. The current player picks a card of each kind, sees
 * the three read back, and confirms them or starts again; the confirmed cards are then compared
 * with those solutionHolder holds. A right accusation ends the game, a wrong one marks the player
 * as out, and either way the cards named go back to the caller.
 */
#include "records/accusation.h"

#include <iostream>

#include "board/board.h"
#include "cards/card.h"
#include "cards/itemquestion.h"
#include "flow/player.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

constexpr int kHeadingColour = 4;
constexpr char kHeading[] = "\n        ACCUSATION:\n\n";

}  // namespace

AccusationMade makeAccusation(const Player& solutionHolder, Player& current, bool& gameOver,
                              Board& board, Table& table) {
    // Putting the player out of play resets the square; the token stays here.
    const int x = current.getX();
    const int y = current.getY();

    // Indexed by kind: items[Suspect], items[Weapon], items[Room].
    int items[4] = {0, 0, 0, 0};
    for (;;) {
        for (int kind = Suspect; kind <= Room; ++kind) {
            items[kind] = askItem(itemQuestion(kind, kHeadingColour, kHeading),
                                  current.getSuspect(), board, table);
        }

        writeHeading(kHeadingColour, kHeading, table.console());
        std::cout << "\n        " << current.getName() << " accuses:\n        "
                  << announcedName(Suspect, items[Suspect]) << " of using the "
                  << announcedName(Weapon, items[Weapon]) << " in the "
                  << announcedName(Room, items[Room]) << ".\n"
                  << "        Is this correct? Remember, if your accusation is wrong\n"
                  << "        you will no longer be allowed to play.  (y/n)  ";
        const char answer = readKey(table, {Question::Confirmation, current.getSuspect()});
        if (answer == 'Y' || answer == 'y') {
            break;
        }
        // Anything else starts over under the question; nothing has changed.
    }

    dropTypedAheadLines(table);
    const AccusationMade made{items[Suspect], items[Weapon], items[Room]};
    bool correct = true;
    // Stops at the first card solutionHolder lacks; all three must match.
    for (int kind = Suspect; kind <= Room && correct; ++kind) {
        correct = solutionHolder.holdsCard(kind, items[kind]);
    }

    if (correct) {
        // When the accusation is wrong, gameOver stays as the caller had it.
        gameOver = true;
        std::cout << "\n        " << current.getName() << " has correctly guessed the solution!\n";
        return made;
    }

    std::cout << "\n        Sorry " << current.getName() << ", but your accusation was incorrect.\n"
              << "        You may no longer play.\n";
    // Name and suspect are passed back unchanged, only the false takes the player out. setPosition
    // must come second, or the reset would undo it.
    current.setCharacter(current.getName(), current.getSuspect(), false);
    current.setPosition(x, y);
    return made;
}
