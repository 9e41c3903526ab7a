#pragma once

#include "cards/card.h"
#include "computer/notebook.h"

// How likely each solution still possible is for one seat. Even at first
// over the candidates; then each answer to the seat's own suggestions weighs
// it by how likely that answer was had it been the solution: the game shows
// the first card that can disprove, trying from a kind drawn at random, so a
// card shown again and again makes the cards named beside it likelier to be
// the solution's. Made afresh from what the seat knows.
// What ruling out a card of `kind` is worth to a seat playing alone, against
// a suspect's: a room can be ruled out only by standing in it, and a weapon
// from any room the token keeps to by naming its own suspect, while another
// suspect is named only by a token that must move on.
double kindWorth(int kind);

class Beliefs {
  public:
    // `alone`: no rival is known to be in play, so the seat plays for the
    // fewest turns rather than for the chance to be sure first.
    explicit Beliefs(const Notebook& knows, bool alone = false);

    double chance(int suspect, int weapon, int room) const {
        return chance_[suspect][weapon][room];
    }

    // The cards a suggestion of (suspect, weapon) in `room` is expected to
    // rule out: the card shown, or, when nothing disproves it, every other
    // candidate of each kind named that was in doubt. Alone, each card
    // counts by its kind's worth (kindWorth).
    double suggestionValue(int suspect, int weapon, int room) const;
    // The best such value in a room.
    double roomValue(int room) const;

    // The likeliest solution, by kind; the first of equals.
    void likeliest(int picked[4]) const;

  private:
    const Notebook& knows_;
    double worth_[4] = {0, 1, 1, 1};
    double chance_[kSuspectCount + 1][kWeaponCount + 1][kRoomCount + 1] = {};
    double suspect_[kSuspectCount + 1] = {};
    double weapon_[kWeaponCount + 1] = {};
    double room_[kRoomCount + 1] = {};
    double suspectWeapon_[kSuspectCount + 1][kWeaponCount + 1] = {};
    double suspectRoom_[kSuspectCount + 1][kRoomCount + 1] = {};
    double weaponRoom_[kWeaponCount + 1][kRoomCount + 1] = {};
};
