/*
 * Keeps the state of one player slot: identity, position, cards and code sheet. Cards are held in
 * one list per kind, and addCard and cardsOfKind must sort kinds the same way, or holdsCard would
 * search the wrong list. A new slot is out of play until setCharacter fills it in.
 */
#include "flow/player.h"

#include <utility>

#include "cards/suspects.h"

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
    if (const SuspectFacts* facts = suspectFacts(newSuspect)) {
        turnOrder = facts->turnOrder;
        x = facts->start.x;
        y = facts->start.y;
        colour = facts->colour;
    } else if (newSuspect == 0) {
        // A number that is neither 0 nor in the suspects' table keeps the old turn order, square
        // and colour.
        turnOrder = 0;
        x = 0;
        y = 0;
        colour = 0;
    }
}

void Player::setPosition(int newX, int newY) {
    x = newX;
    y = newY;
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

// A negative `start` counts as 0. The result is the index plus one, so passing it back as `start`
// continues after the match: a card at index 4 gives 5, and the next search begins at index 5.
int Player::codeNumberOf(int kind, int item, int start) const {
    for (int i = start < 0 ? 0 : start; i < kCardCount; ++i) {
        if (codeSheet[i].kind == kind && codeSheet[i].item == item) {
            return i + 1;
        }
    }
    return 0;
}
