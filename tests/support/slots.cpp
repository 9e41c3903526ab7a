/*
 * Sets all kSlotCount slots to "Computer" first, then overwrites the listed ones, so suspect 3
 * becomes "P3".
 */
#include "support/slots.h"

#include <string>

#include "flow/player.h"

void seatPlayers(Player slots[], std::initializer_list<int> playing) {
    for (int j = 0; j < kSlotCount; ++j) {
        slots[j].setCharacter("Computer", j, false);
    }
    for (int suspect : playing) {
        slots[suspect].setCharacter("P" + std::to_string(suspect), suspect, true);
    }
}
