/*
 * Maps fractions by half-open intervals, closed at the top, so a boundary value belongs to the
 * lower choice.
 */
#include "cards/randomchoice.h"

#include "cards/card.h"

int slotOf(float fraction, int n) {
    const double r = fraction;
    for (int j = 0; j < n; ++j) {
        // With n = 6, 0.5 gives slot 2: 2/6 < 0.5 <= 3/6.
        if (static_cast<double>(j) / n < r && r <= static_cast<double>(j + 1) / n) {
            return j;
        }
    }
    return 0;  // 0.0 lies on no slot's open lower end
}

int kindOf(float fraction) {
    if (fraction <= kSuspectBound) {
        return Suspect;
    }
    if (fraction <= kWeaponBound) {
        return Weapon;
    }
    return Room;
}
