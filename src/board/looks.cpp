/*
 * Gives a board square its look for each state of play and, in the same setLook call, says whether
 * it can be stepped on. Token glyphs come from one helper that reads a file-wide switch when
 * called, so squares already set keep their old glyph until they are shown again.
 */
#include "board/looks.h"

#include <string>

#include "board/boardspace.h"
#include "board/geometry.h"
#include "cards/card.h"
#include "flow/player.h"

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

bool lettersOn = false;

// The token of the suspect whose colour this is: the face, or the first
// letter of the suspect's surname.
int tokenGlyph(int colour) {
    if (!lettersOn) {
        return kSmilingFace;
    }
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        if (kCharacters[suspect].colour == colour) {
            const std::string name = listingName(Suspect, suspect);
            // With no blank in the name, rfind gives npos and adding 1 wraps to 0, so a one-word
            // name yields its first letter.
            return name[name.rfind(' ') + 1];
        }
    }
    return kSmilingFace;
}

}  // namespace

void setTokenLetters(bool on) {
    lettersOn = on;
}

void showCorridorToken(BoardSpace& space, int colour) {
    // The background sits in the attribute's high four bits, so colour must stay within 0 to 15 to
    // leave it unchanged; colour 4 gives 116, red on light grey.
    space.setLook(kHalfBlock, tokenGlyph(colour), kCorridorGrey, colour + kOnLightGrey, false);
}

void showEmptyCorridor(BoardSpace& space) {
    space.setLook(kHalfBlock, '_', kCorridorGrey, kCorridorGrey, true);
}

void showEmptyRoom(BoardSpace& space) {
    space.setLook(kDarkShade, kDarkShade, kRoomWall, kRoomWall, false);
}

void showTokenEnteredByDie(BoardSpace& space, int colour) {
    space.setLook(tokenGlyph(colour), kDarkShade, colour + kOnDarkRed, kRoomWall, false);
}

void showTokenPlaced(BoardSpace& space, int colour) {
    space.setLook(tokenGlyph(colour), kDarkShade, colour + kOnMagenta, kRoomWall, false);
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
