#pragma once

#include "board/arrival.h"

class BoardSpace;
struct Door;

// The looks the board draws on a square for what stands on it, each written
// over the square's floor (its room stays). Attributes: 120 dark grey on
// light grey, colour + 112 the token colour on light grey, 69 magenta on dark
// red, 95 bright white on magenta, colour + 64 the token colour on dark red,
// colour + 80 the token colour on magenta, 91 bright cyan on magenta. The
// token looks take the suspect (1..6) and change nothing for any other
// number.

// Tokens show as a smiling face in their colour, or, with `letters`, as
// their suspect's initial (B, V, T, K, F, A) in the same attributes, for
// players who cannot tell the colours apart.
void showCorridorToken(BoardSpace& space, int suspect, bool letters = false);  // closed
void showTokenEnteredByDie(BoardSpace& space, int suspect, bool letters = false);
// By passage or suggestion.
void showTokenPlaced(BoardSpace& space, int suspect, bool letters = false);
// A token drawn to be read on any floor, for a terminal that shows the aids:
// its glyph on black, from which every token colour (each a bright one)
// stands out and with which it shares no primary. On a corridor square the
// floor's half block stays on the left; in a room the right half is the
// room's shade on black, in the colour the looks above give the token's
// background (dark red by die, magenta put there), so the room goes on
// around it, darker, and still tells how the token came in.
void showReadableToken(BoardSpace& space, int suspect, Arrival arrival, bool letters = false);
void showWeapon(BoardSpace& space, int weapon);
// A door with its arrow into the room; open, or closed for the room just left.
void showDoor(BoardSpace& space, const Door& door, bool open);
// A door showing its number while the player chooses one; closed.
void showDoorNumber(BoardSpace& space, const Door& door);
