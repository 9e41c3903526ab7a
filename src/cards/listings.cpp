/*
 * Prints a player's hand and code sheet in a fixed order, by kind and then by item number. Both
 * listings walk the possible items and look each one up in the player's cards, so the stored order
 * never shows.
 */
#include "cards/listings.h"

#include <iostream>
#include <string>

#include "cards/card.h"
#include "flow/player.h"

namespace {

constexpr int kLabelNameWidth = 15;

void listCardsOfKind(const LinkedList& cards, int kind) {
    for (int item = 1; item <= itemCount(kind); ++item) {
        if (cards.contains(item)) {
            std::cout << "        " << listingName(kind, item) << '\n';
        }
    }
}

// Newline, eight blanks, the name padded to 15, "--  ": the code numbers of a
// sheet all start in one column.
std::string sheetLabel(int kind, int item) {
    std::string name = listingName(kind, item);
    // The test also keeps the unsigned subtraction from wrapping on a longer name. A name of 12
    // characters gets 3 blanks.
    if (name.size() < kLabelNameWidth) {
        name.append(kLabelNameWidth - name.size(), ' ');
    }
    return "\n        " + name + "--  ";
}

}  // namespace

void listHand(const Player& player) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        listCardsOfKind(player.cardsOfKind(kind), kind);
    }
}

void listCodeSheet(const Player& player) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            for (int i = 0; i < kCardCount; ++i) {
                // The code number is the card's position on the sheet counted from 1, so index 4
                // prints as 5.
                if (player.codeSheet[i].kind == kind && player.codeSheet[i].item == item) {
                    std::cout << sheetLabel(kind, item) << i + 1;
                }
            }
        }
        // Each label starts with its own newline, so this leaves a blank line between kinds; the
        // last room's line stays open.
        if (kind != Room) {
            std::cout << std::endl;
        }
    }
}
