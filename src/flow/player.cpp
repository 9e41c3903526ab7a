#include "flow/player.h"

#include <iostream>
#include <utility>

const Character kCharacters[7] = {
    {0, 0, 0, 0},     // the solution
    {2, 19, 25, 14},  // Col. Bramley, bright yellow
    {6, 21, 2, 13},   // Prof. Vane, bright magenta
    {4, 2, 11, 10},   // Mr. Tully, bright green
    {5, 8, 2, 9},     // Mrs. Kendall, bright blue
    {1, 26, 18, 12},  // Miss Fairfax, bright red
    {3, 2, 16, 15},   // Ms. Ashby, bright white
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

void Player::operator=(Player source) {
    name = std::move(source.name);
    suspect = source.suspect;
    colour = source.colour;
    turnOrder = source.turnOrder;
    x = source.x;
    y = source.y;
    canRoll = source.canRoll;
    canSuggest = source.canSuggest;
    canUsePassage = source.canUsePassage;
    movedBySuggestion = source.movedBySuggestion;
    inPlay = source.inPlay;
    codeSheet = source.codeSheet;
    suspectCards = source.suspectCards;
    weaponCards = source.weaponCards;
    roomCards = source.roomCards;
}

void Player::setCharacter(std::string newName, int newSuspect, bool newInPlay) {
    name = std::move(newName);
    suspect = newSuspect;
    inPlay = newInPlay;
    canRoll = false;
    canSuggest = true;
    canUsePassage = false;
    if (newSuspect >= 0 && newSuspect <= 6) {
        const Character& row = kCharacters[newSuspect];
        turnOrder = row.turnOrder;
        x = row.x;
        y = row.y;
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
