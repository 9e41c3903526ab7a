#include "flow/privatescreens.h"

#include <iostream>

#include "console/console.h"
#include "console/keyboard.h"
#include "flow/gamejournal.h"
#include "flow/player.h"
#include "screens/graphic.h"

namespace {

const char* const kPicture = "graphic_protection.dat";

// Two reads: the first may only take a line end left by the last formatted
// read, the second waits for RETURN.
void showLookAway(Console& console, const Player& player) {
    clearScreen(console);
    showGraphic(console, kPicture);
    std::cout << "\n        Will all players but ";
    player.printName();
    std::cout << " look away from the screen.\n"
              << "        Once everyone is looking away, and you have your notebook ready,\n"
              << "        ";
    player.printName();
    std::cout << " may press [RETURN]\n";
    dropTypedAheadLines();
    readRawChar();
    readRawChar();
}

void showHand(Console& console, const Player& player) {
    clearScreen(console);
    showGraphic(console, kPicture);
    std::cout << "        You were dealt the following cards:  \n";
    player.listSuspectCards();
    player.listWeaponCards();
    player.listRoomCards();
    std::cout << "\n\n        When you are ready to copy your code, press [RETURN]";
    dropTypedAheadLines();
    readRawChar();
}

void showCodeSheet(Console& console, const Player& player) {
    clearScreen(console);
    showGraphic(console, kPicture);
    std::cout << "\n\n        Please copy the following code that will be used\n"
              << "        in disproving suggestions:\n\n";
    player.listCodeSheet();
    std::cout << "\n\n        When you are finished, please press [RETURN]";
    dropTypedAheadLines();
    readRawChar();
}

}  // namespace

void showPrivateScreens(Console& console, Player slots[]) {
    // Slot order, which is suspect order, not turn order.
    for (int slot = 1; slot <= 6; ++slot) {
        const Player& player = slots[slot];
        if (!player.isInPlay()) {
            continue;
        }
        markLookAway(player, slots);
        showLookAway(console, player);
        showHand(console, player);
        showCodeSheet(console, player);
    }
}
