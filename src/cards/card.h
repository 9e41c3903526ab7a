#pragma once

#include <array>

// A card is a kind and an item number within the kind, two plain ints.
enum CardKind { Suspect = 1, Weapon = 2, Room = 3 };

struct Card {
    int kind;
    int item;
};

constexpr int kSuspectCount = 6;
constexpr int kWeaponCount = 6;
constexpr int kRoomCount = 9;
constexpr int kCardCount = kSuspectCount + kWeaponCount + kRoomCount;

// A player's code sheet: entry i holds the card whose code number is i + 1.
using CodeSheet = std::array<Card, kCardCount>;

// Number of items of a kind: 6, 6 or 9; 0 for no kind.
int itemCount(int kind);

// The three ways a card's name is written. Each returns nullptr for a kind or
// item that does not exist.
// In hand listings and code sheets: "Col. Bramley", "Game Room".
const char* listingName(int kind, int item);
// In numbered menus: "Colonel Bramley", "Gameroom".
const char* menuName(int kind, int item);
// In suggestion and accusation announcements: "Ms Ashby", "Gameroom".
const char* announcedName(int kind, int item);
