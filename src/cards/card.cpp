/*
 * Card names are looked up in three constant tables, in the spelling that each kind of output
 * wants. The three public look-ups differ only in the field they read: each hands its kind and
 * item to one shared range check and passes a null result on. That check rests on the item counts,
 * so a bad kind fails there too.
 */
#include "cards/card.h"

namespace {

struct Names {
    const char* listing;
    const char* menu;
    const char* announced;
};

// Row order is the item numbering: row 0 is item 1, so swapping two rows renames cards that hands
// and code sheets hold only by number.
constexpr Names kSuspects[kSuspectCount] = {
    {"Col. Bramley", "Colonel Bramley", "Col. Bramley"},
    {"Prof. Vane", "Professor Vane", "Prof. Vane"},
    {"Mr. Tully", "Mr. Tully", "Mr. Tully"},
    {"Mrs. Kendall", "Mrs. Kendall", "Mrs. Kendall"},
    {"Miss Fairfax", "Miss Fairfax", "Miss Fairfax"},
    {"Ms. Ashby", "Ms. Ashby", "Ms Ashby"},
};

constexpr Names kWeapons[kWeaponCount] = {
    {"Sabre", "Sabre", "Sabre"},
    {"Paperweight", "Paperweight", "Paperweight"},
    {"Crossbow", "Crossbow", "Crossbow"},
    {"Cord", "Cord", "Cord"},
    {"Fire Iron", "Fire Iron", "Fire Iron"},
    {"Hammer", "Hammer", "Hammer"},
};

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

const Names* namesOf(int kind, int item) {
    // An unknown kind has an item count of 0, so this rejects whatever item comes with it: kind 4,
    // item 1 fails on 1 > 0. The default below is therefore reached by Room alone.
    if (item < 1 || item > itemCount(kind)) {
        return nullptr;
    }
    switch (kind) {
        case Suspect:
            return &kSuspects[item - 1];
        case Weapon:
            return &kWeapons[item - 1];
        default:
            return &kRooms[item - 1];
    }
}

}  // namespace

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
    const Names* names = namesOf(kind, item);
    return names ? names->listing : nullptr;
}

const char* menuName(int kind, int item) {
    const Names* names = namesOf(kind, item);
    return names ? names->menu : nullptr;
}

const char* announcedName(int kind, int item) {
    const Names* names = namesOf(kind, item);
    return names ? names->announced : nullptr;
}
