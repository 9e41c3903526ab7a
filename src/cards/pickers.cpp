/*
 * Each public function passes its kind to one shared loop, which numbers that kind's items from 1
 * to its itemCount.
 */
#include "cards/pickers.h"

#include <iostream>

#include "cards/card.h"

namespace {

void showMenu(int kind) {
    for (int item = 1; item <= itemCount(kind); ++item) {
        std::cout << "             [" << item << "]  " << menuName(kind, item) << '\n';
    }
}

}  // namespace

void showSuspectMenu() {
    showMenu(Suspect);
}
void showWeaponMenu() {
    showMenu(Weapon);
}
void showRoomMenu() {
    showMenu(Room);
}
