#include "flow/privatescreens.h"

#include <iostream>

#include "cards/listings.h"
#include "computer/seats.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/seating.h"
#include "flow/gamejournal.h"
#include "flow/player.h"
#include "screens/graphic.h"

namespace {

// Every private screen begins on a cleared screen with the same picture.
void beginPrivateScreen(Console& console) {
    clearScreen(console);
    showGraphic(console, "graphic_protection.dat");
}

// The hand and the code sheet end on a prompt and wait for a RETURN typed
// after it was shown.
void endPrivateScreen(const char* prompt, const Player& player) {
    std::cout << prompt;
    dropTypedAheadLines();
    waitForReturn(ReturnWait::Fresh, player.getSuspect());
}

void showLookAway(Console& console, const Player& player) {
    beginPrivateScreen(console);
    std::cout << "\n        Will all players but " << player.getName()
              << " look away from the screen.\n"
              << "        Once everyone is looking away, and you have your notebook ready,\n"
              << "        " << player.getName() << " may press [RETURN]\n";
    dropTypedAheadLines();
    waitForReturn(ReturnWait::AfterAnswer, player.getSuspect());
}

void showHand(Console& console, const Player& player) {
    beginPrivateScreen(console);
    std::cout << "        You were dealt the following cards:  \n";
    listHand(player);
    endPrivateScreen("\n\n        When you are ready to copy your code, press [RETURN]", player);
}

void showCodeSheet(Console& console, const Player& player) {
    beginPrivateScreen(console);
    std::cout << "\n\n        Please copy the following code that will be used\n"
              << "        in disproving suggestions:\n\n";
    listCodeSheet(player);
    endPrivateScreen("\n\n        When you are finished, please press [RETURN]", player);
}

}  // namespace

void showPrivateScreens(Console& console, Player slots[]) {
    // Slot order, which is suspect order, not turn order.
    for (int slot = 1; slot < kSlotCount; ++slot) {
        const Player& player = slots[slot];
        // A computer's cards and sheet are its own: no screen shows them.
        if (!player.isInPlay() || isComputerSeat(slot)) {
            continue;
        }
        markLookAway(player, slots);
        if (hosting()) {
            // The other terminals are told who is reading; the screens
            // themselves go to the player's terminal alone.
            addressAllBut(console, player.getSuspect());
            clearScreen(console);
            std::cout << "\n\n\n        " << player.getName() << " is reading their cards.\n";
            addressSeatOf(console, player.getSuspect());
        }
        // Nobody else at the player's terminal: nobody to look away.
        if (!aloneAtSeat(player.getSuspect())) {
            showLookAway(console, player);
        }
        showHand(console, player);
        showCodeSheet(console, player);
        addressEveryone(console);
    }
}
