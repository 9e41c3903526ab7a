// The Player members that print a hand or a code sheet, and the look-up of a
// card's code number. They are declared with the rest of Player in
// flow/player.h; this file has no header of its own. Everything goes by item
// number, never by the order the cards were dealt in or stand on the sheet.
#include <iostream>
#include <string>

#include "cards/card.h"
#include "flow/player.h"

namespace {

constexpr int kLabelNameWidth = 15;

void listHand(const LinkedList& cards, int kind) {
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
    if (name.size() < kLabelNameWidth) {
        name.append(kLabelNameWidth - name.size(), ' ');
    }
    return "\n        " + name + "--  ";
}

}  // namespace

int Player::codeNumberOf(int kind, int item, int start) const {
    for (int i = start < 0 ? 0 : start; i < kCardCount; ++i) {
        if (codeSheet[i].kind == kind && codeSheet[i].item == item) {
            return i + 1;
        }
    }
    return 0;
}

void Player::listSuspectCards() const {
    listHand(suspectCards, Suspect);
}

void Player::listWeaponCards() const {
    listHand(weaponCards, Weapon);
}

void Player::listRoomCards() const {
    listHand(roomCards, Room);
}

void Player::listCodeSheet() const {
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            for (int i = 0; i < kCardCount; ++i) {
                if (codeSheet[i].kind == kind && codeSheet[i].item == item) {
                    std::cout << sheetLabel(kind, item) << i + 1;
                }
            }
        }
        if (kind != Room) {
            std::cout << std::endl;
        }
    }
}
