/*
 * Turns what stands on a square into two characters, two colour attributes and an open flag, and
 * hands them to the space in one setLook call. The token looks first fetch the suspect's facts and
 * leave the space untouched when there are none. Token squares are set closed, which is what makes
 * movement refuse them to other tokens.
 */
#include "board/looks.h"

#include "board/boardspace.h"
#include "board/geometry.h"
#include "cards/suspects.h"

namespace {

constexpr int kHalfBlock = 221;
constexpr int kSmilingFace = 2;
constexpr int kDarkShade = 178;
constexpr int kCorridorGrey = 120;
// An attribute is background times 16 plus foreground. The bases that a token colour is added to
// are therefore multiples of 16: 112 is 7 * 16, 64 is 4 * 16 and 80 is 5 * 16. Adding a colour
// from 0 to 15 changes the foreground alone.
constexpr int kOnLightGrey = 112;
constexpr int kRoomWall = 69;
constexpr int kOnDarkRed = 64;
constexpr int kOnMagenta = 80;
constexpr int kDoorArrow = 95;
constexpr int kWeaponColour = 91;
constexpr int kOnBlack = 0;
constexpr int kDarkRed = 4;
constexpr int kMagenta = 5;

// A suspect's token: the face, or the first letter of the suspect's surname.
int tokenGlyph(const SuspectFacts& suspect, bool letters) {
    return letters ? suspect.surname[0] : kSmilingFace;
}

}  // namespace

void showCorridorToken(BoardSpace& space, int suspect, bool letters) {
    const SuspectFacts* facts = suspectFacts(suspect);
    if (facts != nullptr) {
        space.setLook(kHalfBlock, tokenGlyph(*facts, letters), kCorridorGrey,
                      facts->colour + kOnLightGrey, false);
    }
}

void showTokenEnteredByDie(BoardSpace& space, int suspect, bool letters) {
    const SuspectFacts* facts = suspectFacts(suspect);
    if (facts != nullptr) {
        // In a room the glyph takes the left half and the shade the right, the reverse of the
        // corridor look.
        space.setLook(tokenGlyph(*facts, letters), kDarkShade, facts->colour + kOnDarkRed,
                      kRoomWall, false);
    }
}

void showTokenPlaced(BoardSpace& space, int suspect, bool letters) {
    const SuspectFacts* facts = suspectFacts(suspect);
    if (facts != nullptr) {
        space.setLook(tokenGlyph(*facts, letters), kDarkShade, facts->colour + kOnMagenta,
                      kRoomWall, false);
    }
}

void showReadableToken(BoardSpace& space, int suspect, Arrival arrival, bool letters) {
    const SuspectFacts* facts = suspectFacts(suspect);
    if (facts == nullptr) {
        return;
    }
    const int glyph = tokenGlyph(*facts, letters);
    // The glyph's attribute is the same in all three cases, so only the other half tells how the
    // token arrived: grey half block, dark red shade or magenta shade.
    switch (arrival) {
        case Arrival::Corridor:
            space.setLook(kHalfBlock, glyph, kCorridorGrey, facts->colour + kOnBlack, false);
            break;
        case Arrival::ByDie:
            space.setLook(glyph, kDarkShade, facts->colour + kOnBlack, kDarkRed + kOnBlack, false);
            break;
        case Arrival::Placed:
            space.setLook(glyph, kDarkShade, facts->colour + kOnBlack, kMagenta + kOnBlack, false);
            break;
    }
}

void showWeapon(BoardSpace& space, int weapon) {
    space.setLook(weaponSymbol(weapon), kDarkShade, kWeaponColour, kRoomWall, false);
}

void showDoor(BoardSpace& space, const Door& door, bool open) {
    space.setLook(kDarkShade, door.arrow, kRoomWall, kDoorArrow, open);
}

void showDoorNumber(BoardSpace& space, const Door& door) {
    // Adding to '0' yields a single digit, so door numbers must stay below 10; door 3 shows as
    // '3'.
    space.setLook(kDarkShade, '0' + door.number, kRoomWall, kDoorArrow, false);
}
