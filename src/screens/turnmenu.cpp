/*
 * Prints the choices a player has this turn and reads keys until one of them is allowed. The
 * player's flags and table.aidsInPlay() decide both which lines appear and which keys are
 * accepted, so an option that is not offered cannot be chosen. turnMenuRows counts the same lines
 * without printing them, so the two functions have to change together.
 */
#include "screens/turnmenu.h"

#include <iostream>

#include "flow/player.h"
#include "table/reads.h"
#include "table/table.h"

// A player who can roll and suggest, with the aids in play, gets 4 + 1 + 0 + 1 + 2 = 8 rows. Rows
// added by invalid choices are not counted.
int turnMenuRows(const Table& table, const Player& player) {
    // The heading, the accusation, the end and the prompt always.
    return 4 + (player.canRoll ? 1 : 0) + (player.canUsePassage ? 1 : 0) +
           (player.canSuggest ? 1 : 0) + (table.aidsInPlay() ? 2 : 0);
}

char turnMenu(Table& table, const Player& player, bool cardsAgain) {
    const bool cards = table.aidsInPlay();
    std::cout << "        Please choose one of the following:\n";
    if (player.canRoll) {
        std::cout << "             [R]oll the die\n";
    }
    if (player.canUsePassage) {
        std::cout << "             Secret [P]assage\n";
    }
    if (player.canSuggest) {
        std::cout << "             Make a [S]uggestion\n";
    }
    std::cout << "             Make an [A]ccusation\n";
    if (cards) {
        std::cout << "             [C]ards and code sheet"
                  << (cardsAgain ? ": yours again, now the game is taken up" : "") << '\n'
                  << "             [L]og of the game\n";
    }
    std::cout << "             [E]nd Turn\n";
    // Accusing and ending the turn depend on no flag, so the player has a way out of this loop
    // whatever else is barred.
    for (;;) {
        std::cout << "        Selection:  ";
        switch (readKey(table, {Question::Menu, player.getSuspect()})) {
            case 'A':
            case 'a':
                return 'A';
            case 'E':
            case 'e':
                return 'E';
            case 'R':
            case 'r':
                if (player.canRoll) {
                    return 'R';
                }
                // Leaves only the switch, so a key for an option not offered is answered like an
                // unknown one.
                break;
            case 'P':
            case 'p':
                if (player.canUsePassage) {
                    return 'P';
                }
                break;
            case 'S':
            case 's':
                if (player.canSuggest) {
                    return 'S';
                }
                break;
            case 'C':
            case 'c':
                if (cards) {
                    return 'C';
                }
                break;
            case 'L':
            case 'l':
                if (cards) {
                    return 'L';
                }
                break;
            default:
                break;
        }
        // Only the prompt is asked again; the options stay on the screen.
        std::cout << "        Invalid Choice.\n";
    }
}
