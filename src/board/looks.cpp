#include "board/looks.h"

#include "board/boardspace.h"
#include "board/geometry.h"

namespace {

constexpr int kHalfBlock = 221;
constexpr int kSmilingFace = 2;
constexpr int kDarkShade = 178;
constexpr int kCorridorGrey = 120;
constexpr int kOnLightGrey = 112;
constexpr int kRoomWall = 69;
constexpr int kOnDarkRed = 64;
constexpr int kOnMagenta = 80;
constexpr int kDoorArrow = 95;
constexpr int kWeaponColour = 91;

}  // namespace

void showCorridorToken(BoardSpace& space, int colour) {
    space.setLook(kHalfBlock, kSmilingFace, kCorridorGrey, colour + kOnLightGrey, false);
}

void showEmptyCorridor(BoardSpace& space) {
    space.setLook(kHalfBlock, '_', kCorridorGrey, kCorridorGrey, true);
}

void showEmptyRoom(BoardSpace& space) {
    space.setLook(kDarkShade, kDarkShade, kRoomWall, kRoomWall, false);
}

void showTokenEnteredByDie(BoardSpace& space, int colour) {
    space.setLook(kSmilingFace, kDarkShade, colour + kOnDarkRed, kRoomWall, false);
}

void showTokenPlaced(BoardSpace& space, int colour) {
    space.setLook(kSmilingFace, kDarkShade, colour + kOnMagenta, kRoomWall, false);
}

void showWeapon(BoardSpace& space, int weapon) {
    space.setLook(weaponSymbol(weapon), kDarkShade, kWeaponColour, kRoomWall, false);
}

void showDoor(BoardSpace& space, const Door& door, bool open) {
    space.setLook(kDarkShade, door.arrow, kRoomWall, kDoorArrow, open);
}

void showDoorNumber(BoardSpace& space, const Door& door) {
    space.setLook(kDarkShade, '0' + door.number, kRoomWall, kDoorArrow, false);
}
