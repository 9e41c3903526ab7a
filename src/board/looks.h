#pragma once

class BoardSpace;
struct Door;

// The looks that play writes into spaces. Attributes: 120 dark grey on light
// grey, colour + 112 the token colour on light grey, 69 magenta on dark red,
// 95 bright white on magenta, colour + 64 the token colour on dark red,
// colour + 80 the token colour on magenta, 91 bright cyan on magenta.

// Tokens show as a smiling face in their colour, or, with letters on, as
// their suspect's initial (B, V, T, K, F, A) in the same attributes, for
// players who cannot tell the colours apart. Set once at start; off until
// then.
void setTokenLetters(bool on);

void showCorridorToken(BoardSpace& space, int colour);  // closed
void showEmptyCorridor(BoardSpace& space);              // open
void showEmptyRoom(BoardSpace& space);                  // closed
void showTokenEnteredByDie(BoardSpace& space, int colour);
void showTokenPlaced(BoardSpace& space, int colour);  // by passage or suggestion
void showWeapon(BoardSpace& space, int weapon);
// A door with its arrow into the room; open, or closed for the room just left.
void showDoor(BoardSpace& space, const Door& door, bool open);
// A door showing its number while the player chooses one; closed.
void showDoorNumber(BoardSpace& space, const Door& door);
