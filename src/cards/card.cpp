/*
 * Looks up card names by kind and one-based item number. The three public name functions share one
 * lookup that returns all spellings together, and each picks its own field. Range checking happens
 * once, in that lookup, with itemCount as the limit.
 */
#include "cards/card.h"

#include "cards/suspects.h"

namespace {

struct Names {
    const char* listing;
    const char* menu;
    const char* announced;
};

constexpr Names kWeapons[kWeaponCount] = {
    {"Sabre", "Sabre", "Sabre"},
    {"Paperweight", "Paperweight", "Paperweight"},
    {"Crossbow", "Crossbow", "Crossbow"},
    {"Cord", "Cord", "Cord"},
    {"Fire Iron", "Fire Iron", "Fire Iron"},
    {"Hammer", "Hammer", "Hammer"},
};

// Room 5 is the one row whose spellings differ: "Game Room" in listings, "Gameroom" in menus and
// announcements.
constexpr Names kRooms[kRoomCount] = {
    {"Drawing Room", "Drawing Room", "Drawing Room"},
    {"Portrait Room", "Portrait Room", "Portrait Room"},
    {"Nursery", "Nursery", "Nursery"},
    {"Attic", "Attic", "Attic"},
    {"Game Room", "Gameroom", "Gameroom"},
    {"Loft", "Loft", "Loft"},
    {"Gallery", "Gallery", "Gallery"},
    {"Music Salon", "Music Salon", "Music Salon"},
    {"Parlor", "Parlor", "Parlor"},
};

// Suspects are named by their own table; weapons and rooms by the ones here.
Names namesOf(int kind, int item) {
    // This guards the table indexes and the dereference below. An unknown kind has an item count
    // of 0, so every item fails here, whatever its number.
    if (item < 1 || item > itemCount(kind)) {
        return Names{nullptr, nullptr, nullptr};
    }
    switch (kind) {
        case Suspect: {
            const SuspectFacts& suspect = *suspectFacts(item);
            return Names{suspect.listingName, suspect.menuName, suspect.announcedName};
        }
        case Weapon:
            return kWeapons[item - 1];
        // Only Room can arrive here, since unknown kinds have already returned.
        default:
            return kRooms[item - 1];
    }
}

}  // namespace

// Loops over a kind's items use this as their bound, so the 0 for an unknown kind makes them run
// zero times.
int itemCount(int kind) {
    switch (kind) {
        case Suspect:
            return kSuspectCount;
        case Weapon:
            return kWeaponCount;
        case Room:
            return kRoomCount;
        default:
            return 0;
    }
}

const char* listingName(int kind, int item) {
    return namesOf(kind, item).listing;
}

const char* menuName(int kind, int item) {
    return namesOf(kind, item).menu;
}

const char* announcedName(int kind, int item) {
    return namesOf(kind, item).announced;
}
