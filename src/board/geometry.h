#pragma once

// The fixed places of the mansion that the game relies on: doors and the exit
// squares in front of them, each suspect's square and each weapon's square in
// every room, the secret passages, and each suspect's starting square.

#include "board/square.h"

// Arrow characters, pointing into the room.
constexpr unsigned char kArrowUp = 24;
constexpr unsigned char kArrowDown = 25;
constexpr unsigned char kArrowRight = 26;
constexpr unsigned char kArrowLeft = 27;

struct Door {
    int room;
    int number;  // 1..4 within the room, the digit shown while choosing
    Square door;
    unsigned char arrow;
    Square exit;  // the corridor square in front of the door
};

constexpr int kDoorCount = 17;
extern const Door kDoors[kDoorCount];

// The doors of a room in door-number order: `count` of them from `first`.
struct RoomDoors {
    const Door* first;
    int count;
};
RoomDoors doorsOf(int room);

// Whether (x, y) is one of the room's exit squares.
bool isExitSquareOf(int room, int x, int y);

// A suspect's own square in a room (room 1..9, suspect 1..6).
Square suspectSquare(int room, int suspect);

// A weapon's own square in a room (room 1..9, weapon 1..6).
Square weaponSquare(int room, int weapon);

// The character that shows a weapon (weapon 1..6).
unsigned char weaponSymbol(int weapon);

// The room a corner room's secret passage leads to; 0 for any other room.
int passageTarget(int room);

// The corridor square a suspect's token starts the game on (suspect 1..6),
// from the suspects' table; (0, 0), outside the playing area, for the
// solution's slot 0 and anything else.
Square startingSquare(int suspect);
