#pragma once

// How a random fraction (0.0 to 1.0) becomes a choice of slot or of card
// kind. The fractions themselves come from cards/random.h.

// The bounds of the kind choice, in single precision: 2/7 and 4/7, because the
// kinds hold 6, 6 and 9 of the 21 cards. A fraction on a bound takes the lower
// kind.
constexpr float kSuspectBound = 2.0f / 7;
constexpr float kWeaponBound = 4.0f / 7;

// The slot (0 to n-1) of n equal slots that a fraction falls into: slot j holds
// j/n < r <= (j+1)/n, compared in double precision; 0.0 falls into slot 0.
int slotOf(float fraction, int n);

// The kind a fraction chooses: 1 suspect, 2 weapon, 3 room.
int kindOf(float fraction);
