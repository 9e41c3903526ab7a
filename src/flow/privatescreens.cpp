#include "flow/privatescreens.h"

#include <iostream>

#include "cards/listings.h"
#include "computer/personnotebooks.h"
#include "computer/players.h"
#include "flow/gamejournal.h"
#include "flow/notebookscreen.h"
#include "flow/player.h"
#include "screens/graphic.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// Every private screen begins on a cleared screen with the same picture.
void beginPrivateScreen(Table& table) {
    clearScreen(table.console());
    showGraphic(table.console(), "graphic_protection.dat");
}

// The hand and the code sheet end on a prompt and wait for a RETURN typed
// after it was shown.
void endPrivateScreen(Table& table, const char* prompt, const Player& player,
                      ReturnWait wait = ReturnWait::Fresh) {
    std::cout << prompt;
    dropTypedAheadLines(table);
    waitForReturn(table, wait, player.getSuspect());
}

void showLookAway(Table& table, const Player& player) {
    beginPrivateScreen(table);
    std::cout << "\n        Will all players but " << player.getName()
              << " look away from the screen.\n"
              << "        Once everyone is looking away, and you have your notebook ready,\n"
              << "        " << player.getName() << " may press [RETURN]\n";
    dropTypedAheadLines(table);
    waitForReturn(table, ReturnWait::AfterAnswer, player.getSuspect());
}

// `wait` is AfterAnswer where the hand is the first screen after an answer
// whose line end is left waiting.
void showHand(Table& table, const Player& player, ReturnWait wait) {
    beginPrivateScreen(table);
    std::cout << "        You were dealt the following cards:  \n";
    listHand(player);
    endPrivateScreen(table, "\n\n        When you are ready to copy your code, press [RETURN]",
                     player, wait);
}

void showCodeSheet(Table& table, const Player& player) {
    beginPrivateScreen(table);
    std::cout << "\n\n        Please copy the following code that will be used\n"
              << "        in disproving suggestions:\n\n";
    listCodeSheet(player);
    endPrivateScreen(table, "\n\n        When you are finished, please press [RETURN]", player);
}

// The notebook kept for the player, on a screen of its own after the code
// sheet.
void showNotebook(Table& table, const Player& player) {
    const Notebook* notebook = notebookOf(table, player.getSuspect());
    if (notebook == nullptr) {
        return;
    }
    beginPrivateScreen(table);
    std::cout << "\n        Your notebook, from what you were shown:\n";
    listNotebook(*notebook);
    endPrivateScreen(table, "        When you are finished, please press [RETURN]", player);
}

// Nobody to look away: the only person at the table plays against computers.
bool aloneWithComputers(Table& table, const Player slots[]) {
    if (!table.aidsInPlay()) {
        return false;
    }
    int people = 0;
    int computers = 0;
    for (int slot = 1; slot < kSlotCount; ++slot) {
        // Someone out of play after a wrong accusation still holds their
        // cards, and still sits at the table.
        const Player& player = slots[slot];
        const bool dealt = player.cardsOfKind(Suspect).size() + player.cardsOfKind(Weapon).size() +
                               player.cardsOfKind(Room).size() >
                           0;
        if (player.isInPlay() || dealt) {
            ++(isComputerPlayer(table, slot) ? computers : people);
        }
    }
    return people == 1 && computers > 0;
}

// The look-away notice where someone else may see the screen, then the hand
// and the code sheet, at the player's terminal alone. `again`: asked for at
// the turn menu rather than after the deal.
void showScreensOf(Table& table, const Player& player, const Player slots[], bool again) {
    if (table.seating().hosting()) {
        // The other terminals are told who is reading; the screens
        // themselves go to the player's terminal alone.
        auto others = table.allBut(player.getSuspect());
        clearScreen(table.console());
        std::cout << "\n\n\n        " << player.getName() << " is reading their cards.\n";
    }
    auto only = table.privateTo(player.getSuspect());
    // Nobody else at the player's terminal: nobody to look away.
    const bool alone = seenAlone(table, player, slots);
    if (!alone) {
        showLookAway(table, player);
    }
    // Asked for at the menu, the hand takes the line end the menu's answer
    // left waiting, as the look-away notice would have; after the deal
    // nothing is left waiting.
    const bool takesLineEnd = alone && again;
    peopleGetCards(table, player.getSuspect(), cardsShown(player));
    showHand(table, player, takesLineEnd ? ReturnWait::AfterAnswer : ReturnWait::Fresh);
    showCodeSheet(table, player);
    // After the deal it would only list the hand again; asked for later, it
    // is what the player has learnt since. Only where the cards key is.
    if (again && table.aidsInPlay()) {
        showNotebook(table, player);
    }
}

}  // namespace

bool seenAlone(Table& table, const Player& player, const Player slots[]) {
    return table.seating().aloneAtSeat(player.getSuspect()) || aloneWithComputers(table, slots);
}

OwnCards cardsShown(const Player& player) {
    OwnCards cards;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            if (player.holdsCard(kind, item)) {
                cards.hand.push_back({kind, item});
            }
        }
    }
    cards.sheet = player.codeSheet;
    return cards;
}

void showPrivateScreens(Table& table, Player slots[]) {
    // Slot order, which is suspect order, not turn order.
    for (int slot = 1; slot < kSlotCount; ++slot) {
        const Player& player = slots[slot];
        // A computer's cards and sheet are its own: no screen shows them.
        if (!player.isInPlay() || isComputerPlayer(table, slot)) {
            continue;
        }
        markLookAway(table, player, slots);
        showScreensOf(table, player, slots, false);
    }
}

void showCardsAgain(Table& table, const Player& player, const Player slots[]) {
    showScreensOf(table, player, slots, true);
}
