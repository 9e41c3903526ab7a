/*
 * Keeps the board's fixed coordinates in constant tables and answers lookups on them. Doors are
 * found by scanning the door table, so an unknown room simply matches nothing. Squares and weapon
 * symbols are indexed directly by one-based numbers, so the caller must keep those in range.
 * Starting squares come from the suspects' table instead.
 */
#include "board/geometry.h"

#include "cards/suspects.h"

// clang-format off
const Door kDoors[kDoorCount] = {
    {1, 1, {7, 6},   kArrowUp,    {7, 7}},
    {2, 1, {14, 3},  kArrowLeft,  {15, 3}},
    {2, 2, {11, 7},  kArrowUp,    {11, 8}},
    {3, 1, {16, 5},  kArrowRight, {15, 5}},
    {3, 2, {18, 8},  kArrowUp,    {18, 9}},
    {4, 1, {23, 8},  kArrowRight, {22, 8}},
    {5, 1, {7, 10},  kArrowDown,  {7, 9}},
    {5, 2, {9, 11},  kArrowLeft,  {10, 11}},
    {5, 3, {9, 16},  kArrowLeft,  {10, 16}},
    {5, 4, {7, 17},  kArrowUp,    {7, 18}},
    {6, 1, {22, 11}, kArrowDown,  {22, 10}},
    {6, 2, {20, 13}, kArrowRight, {19, 13}},
    {6, 3, {20, 14}, kArrowRight, {19, 14}},
    {7, 1, {8, 21},  kArrowLeft,  {9, 21}},
    {8, 1, {14, 18}, kArrowDown,  {14, 17}},
    {8, 2, {17, 19}, kArrowLeft,  {18, 19}},
    {9, 1, {21, 19}, kArrowRight, {20, 19}},
};
// clang-format on

namespace {

// [room - 1][suspect - 1]
const Square kSuspectSquares[9][6] = {
    {{3, 3}, {4, 3}, {5, 3}, {3, 6}, {4, 6}, {5, 6}},
    {{11, 3}, {12, 3}, {13, 3}, {11, 6}, {12, 6}, {13, 6}},
    {{17, 5}, {18, 5}, {19, 5}, {17, 6}, {18, 6}, {19, 6}},
    {{24, 5}, {25, 5}, {24, 6}, {25, 6}, {24, 7}, {25, 7}},
    {{5, 14}, {6, 14}, {7, 14}, {5, 15}, {6, 15}, {7, 15}},
    {{22, 14}, {23, 14}, {24, 14}, {22, 15}, {23, 15}, {24, 15}},
    {{3, 23}, {5, 23}, {7, 23}, {3, 21}, {5, 21}, {7, 21}},
    {{13, 19}, {14, 19}, {15, 19}, {13, 20}, {14, 20}, {15, 20}},
    {{22, 20}, {23, 20}, {24, 20}, {22, 21}, {23, 21}, {24, 21}},
};

// [room - 1][weapon - 1]
const Square kWeaponSquares[9][6] = {
    {{6, 3}, {6, 5}, {6, 6}, {2, 5}, {2, 4}, {2, 3}},
    {{14, 5}, {14, 6}, {14, 7}, {14, 2}, {10, 2}, {10, 7}},
    {{17, 2}, {18, 2}, {19, 2}, {17, 3}, {18, 3}, {19, 3}},
    {{24, 2}, {25, 2}, {24, 3}, {25, 3}, {26, 5}, {26, 6}},
    {{5, 11}, {6, 11}, {7, 11}, {5, 12}, {6, 12}, {7, 12}},
    {{21, 15}, {21, 14}, {21, 13}, {21, 12}, {25, 12}, {25, 14}},
    {{2, 21}, {4, 21}, {6, 21}, {2, 23}, {4, 23}, {6, 23}},
    {{13, 23}, {14, 23}, {15, 23}, {13, 24}, {14, 24}, {15, 24}},
    {{22, 23}, {23, 23}, {24, 23}, {22, 24}, {23, 24}, {24, 24}},
};

// Sabre, Paperweight, Crossbow, Cord, Fire Iron, Hammer.
const unsigned char kWeaponSymbols[6] = {231, 141, 169, 21, 179, 226};

}  // namespace

// The result points into kDoors instead of copying, so it holds only while a room's rows stand
// together in door-number order. Room 5 gives the row {5, 1, ...} and a count of 4, and chooseDoor
// then reaches door 3 as first[2]. A room without rows gives nullptr and 0.
RoomDoors doorsOf(int room) {
    RoomDoors doors{nullptr, 0};
    for (const Door& door : kDoors) {
        if (door.room == room) {
            // Only the first match sets the pointer; later ones just lengthen the run.
            if (doors.first == nullptr) {
                doors.first = &door;
            }
            ++doors.count;
        }
    }
    return doors;
}

// A room may have several exit squares: room 3 answers true for (15, 5) and (18, 9). Movement
// relies on this to refuse entry from a square that merely lies beside a door.
bool isExitSquareOf(int room, int x, int y) {
    for (const Door& door : kDoors) {
        if (door.room == room && door.exit == Square{x, y}) {
            return true;
        }
    }
    return false;
}

// Nothing checks the range, so room 0, the corridor, must be ruled out before the call. Room 5
// with suspect 2 reads row 4, column 1: (6, 14).
Square suspectSquare(int room, int suspect) {
    return kSuspectSquares[room - 1][suspect - 1];
}

// Same indexing and same precondition as suspectSquare: room 8 with weapon 4 gives (13, 24).
Square weaponSquare(int room, int weapon) {
    return kWeaponSquares[room - 1][weapon - 1];
}

unsigned char weaponSymbol(int weapon) {
    return kWeaponSymbols[weapon - 1];
}

// The pairs 1-9 and 4-7 are listed in both directions, so a passage can be taken back. Rooms count
// from 1, which leaves 0 free to mean no passage.
int passageTarget(int room) {
    switch (room) {
        case 1:
            return 9;
        case 9:
            return 1;
        case 4:
            return 7;
        case 7:
            return 4;
        default:
            return 0;
    }
}

Square startingSquare(int suspect) {
    const SuspectFacts* facts = suspectFacts(suspect);
    return facts != nullptr ? facts->start : Square{0, 0};
}
