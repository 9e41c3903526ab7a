#pragma once

#include <string>

#include "cards/card.h"
#include "cards/linkedlist.h"

// The player slots: slot 0 holds the solution and never plays; slot k (1 to 6)
// belongs to suspect k whether a person plays it or not.
constexpr int kSlotCount = 7;

// One of the player slots.
class Player {
  public:
    Player();
    // Copies are deep: each card list copies its nodes.
    Player(const Player& source) = default;
    Player& operator=(const Player& source) = default;
    Player(Player&& source) noexcept = default;
    Player& operator=(Player&& source) noexcept = default;
    ~Player() = default;

    // Gives the slot its name, suspect and whether it is in play, clears the
    // turn flags (canSuggest stays on) and, for suspects 1 to 6, takes the
    // turn order, colour and starting square from the suspects' table; the
    // solution's slot 0 gets 0 for each. Cards, code sheet and
    // movedBySuggestion are left as they are.
    void setCharacter(std::string name, int suspect, bool inPlay);
    void setPosition(int x, int y);

    int getX() const { return x; }
    int getY() const { return y; }
    int getColour() const { return colour; }
    int getSuspect() const { return suspect; }
    int getTurnOrder() const { return turnOrder; }
    bool isInPlay() const { return inPlay; }
    std::string getName() const { return name; }

    // Kind 1 goes to the suspect cards, 2 to the weapon cards, any other kind
    // to the room cards.
    void addCard(int kind, int item);
    bool holdsCard(int kind, int item) const;

    // The code number (1 to 21) of a card on this player's sheet, searching
    // from the 0-based index `start`; 0 if it is not there.
    int codeNumberOf(int kind, int item, int start) const;

    const LinkedList& cardsOfKind(int kind) const;

    // The turn flags, set and cleared directly by the code that plays a turn.
    bool canRoll;
    bool canSuggest;
    bool canUsePassage;
    bool movedBySuggestion;

    CodeSheet codeSheet;

  private:
    bool inPlay;
    int colour;
    int suspect;
    int x;
    int y;
    int turnOrder;
    std::string name;
    LinkedList suspectCards;
    LinkedList weaponCards;
    LinkedList roomCards;
};
