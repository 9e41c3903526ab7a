/*
 * Keeps what a player slot is, where its token stands and which cards it holds. setCharacter fills
 * a slot from the character table and the board's starting squares, and setPosition moves it from
 * there. Cards go into one of three lists by kind, and holdsCard looks in the list cardsOfKind
 * picks.
 */
#include "flow/player.h"

#include <iostream>
#include <utility>

#include "board/geometry.h"

// Indexed by suspect number, so the rows must keep this order; turn order is separate, and suspect
// 5 has turn order 1.
const Character kCharacters[kSlotCount] = {
    {0, 0},   // the solution
    {2, 14},  // Col. Bramley, bright yellow
    {6, 13},  // Prof. Vane, bright magenta
    {4, 10},  // Mr. Tully, bright green
    {5, 9},   // Mrs. Kendall, bright blue
    {1, 12},  // Miss Fairfax, bright red
    {3, 15},  // Ms. Ashby, bright white
};

Player::Player()
    : canRoll(false),
      canSuggest(true),
      canUsePassage(false),
      movedBySuggestion(false),
      codeSheet{},
      inPlay(false),
      colour(0),
      suspect(0),
      x(0),
      y(0),
      turnOrder(0),
      name(" ") {}

void Player::setCharacter(std::string newName, int newSuspect, bool newInPlay) {
    name = std::move(newName);
    suspect = newSuspect;
    inPlay = newInPlay;
    canRoll = false;
    canSuggest = true;
    canUsePassage = false;
    // A number outside the table is still stored as the suspect, but turn order, square and colour
    // keep their earlier values.
    if (newSuspect >= 0 && newSuspect < kSlotCount) {
        const Character& row = kCharacters[newSuspect];
        const Square start = startingSquare(newSuspect);
        turnOrder = row.turnOrder;
        x = start.x;
        y = start.y;
        colour = row.colour;
    }
}

void Player::setPosition(int newX, int newY) {
    x = newX;
    y = newY;
}

void Player::printName() const {
    std::cout << name;
}

const LinkedList& Player::cardsOfKind(int kind) const {
    if (kind == Suspect) {
        return suspectCards;
    }
    if (kind == Weapon) {
        return weaponCards;
    }
    return roomCards;
}

// The kinds must branch as in cardsOfKind, or holdsCard would search a different list from the one
// filled here.
void Player::addCard(int kind, int item) {
    if (kind == Suspect) {
        suspectCards.insertFront(item);
    } else if (kind == Weapon) {
        weaponCards.insertFront(item);
    } else {
        roomCards.insertFront(item);
    }
}

bool Player::holdsCard(int kind, int item) const {
    return cardsOfKind(kind).contains(item);
}
