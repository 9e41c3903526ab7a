#include "cards/deal.h"

#include "cards/card.h"
#include "cards/random.h"
#include "cards/randomchoice.h"
#include "flow/player.h"

namespace {

// The three deck arrays of the game, reached by kind.
struct Decks {
    DeckEntry* suspects;
    DeckEntry* weapons;
    DeckEntry* rooms;

    DeckEntry* of(int kind) const {
        switch (kind) {
            case Suspect:
                return suspects;
            case Weapon:
                return weapons;
            default:
                return rooms;
        }
    }
};

// Draws fractions until one falls on an item not yet placed, and marks it.
int drawFreeItem(bool taken[], int n) {
    for (;;) {
        const int slot = slotOf(randomFraction(), n);
        if (!taken[slot]) {
            taken[slot] = true;
            return slot + 1;
        }
    }
}

bool usedIn(const DeckEntry deck[], int size, int item) {
    for (int i = 0; i < size; ++i) {
        if (deck[i].item == item && deck[i].used) {
            return true;
        }
    }
    return false;
}

// The used marks travel with their items into the new order.
void replaceDeck(DeckEntry deck[], const DeckEntry fresh[], int size) {
    bool used[kRoomCount] = {};
    for (int i = 0; i < size; ++i) {
        used[i] = usedIn(deck, size, fresh[i].item);
    }
    for (int i = 0; i < size; ++i) {
        deck[i] = DeckEntry{fresh[i].item, used[i]};
    }
}

// Takes the first entry of the kind's deck that is not used yet.
bool takeFirstFree(DeckEntry deck[], int size, int& item) {
    for (int i = 0; i < size; ++i) {
        if (!deck[i].used) {
            deck[i].used = true;
            item = deck[i].item;
            return true;
        }
    }
    return false;
}

bool anyFree(const Decks& decks) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        const DeckEntry* deck = decks.of(kind);
        for (int i = 0; i < itemCount(kind); ++i) {
            if (!deck[i].used) {
                return true;
            }
        }
    }
    return false;
}

// Chooses a kind by a fraction and takes that kind's next card; an exhausted
// kind costs a fresh fraction. False, without drawing, when no card is left.
bool takeNextCard(const Decks& decks, Card& card) {
    if (!anyFree(decks)) {
        return false;
    }
    for (;;) {
        const int kind = kindOf(randomFraction());
        int item = 0;
        if (takeFirstFree(decks.of(kind), itemCount(kind), item)) {
            card = Card{kind, item};
            return true;
        }
    }
}

// Cards per player in play, by the number of players.
int shareOf(int playerCount) {
    switch (playerCount) {
        case 1:
        case 2:
        case 3:
            return 6;
        case 4:
            return 4;
        case 5:
        case 6:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void shuffleDecks(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[]) {
    DeckEntry suspects[kSuspectCount] = {};
    DeckEntry weapons[kWeaponCount] = {};
    DeckEntry rooms[kRoomCount] = {};
    bool suspectTaken[kSuspectCount] = {};
    bool weaponTaken[kWeaponCount] = {};
    bool roomTaken[kRoomCount] = {};
    // The kinds take turns position by position, each with its own draws.
    for (int k = 0; k < kRoomCount; ++k) {
        if (k < kSuspectCount) {
            suspects[k].item = drawFreeItem(suspectTaken, kSuspectCount);
        }
        if (k < kWeaponCount) {
            weapons[k].item = drawFreeItem(weaponTaken, kWeaponCount);
        }
        rooms[k].item = drawFreeItem(roomTaken, kRoomCount);
    }
    replaceDeck(suspectDeck, suspects, kSuspectCount);
    replaceDeck(weaponDeck, weapons, kWeaponCount);
    replaceDeck(roomDeck, rooms, kRoomCount);
}

void dealCards(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[],
               Player slots[], int playerCount) {
    const Decks decks{suspectDeck, weaponDeck, roomDeck};
    shuffleDecks(suspectDeck, weaponDeck, roomDeck);
    shuffleDecks(suspectDeck, weaponDeck, roomDeck);

    for (int kind = Suspect; kind <= Room; ++kind) {
        DeckEntry& top = decks.of(kind)[0];
        slots[0].addCard(kind, top.item);
        top.used = true;
    }
    shuffleDecks(suspectDeck, weaponDeck, roomDeck);

    const int share = shareOf(playerCount);
    for (int slot = 1; slot < kSlotCount; ++slot) {
        if (!slots[slot].isInPlay()) {
            continue;
        }
        for (int n = 0; n < share; ++n) {
            Card card{};
            // Only a count that disagrees with the slots in play runs out of
            // cards; the rest of the deal is then left out rather than waiting
            // forever for a card.
            if (!takeNextCard(decks, card)) {
                return;
            }
            slots[slot].addCard(card.kind, card.item);
        }
    }
}

void makeCodeSheets(DeckEntry suspectDeck[], DeckEntry weaponDeck[], DeckEntry roomDeck[],
                    Player slots[]) {
    const Decks decks{suspectDeck, weaponDeck, roomDeck};
    for (int slot = 1; slot < kSlotCount; ++slot) {
        for (int kind = Suspect; kind <= Room; ++kind) {
            DeckEntry* deck = decks.of(kind);
            for (int j = 0; j < itemCount(kind); ++j) {
                deck[j] = DeckEntry{j + 1, false};
            }
        }
        shuffleDecks(suspectDeck, weaponDeck, roomDeck);
        for (Card& entry : slots[slot].codeSheet) {
            takeNextCard(decks, entry);  // a fresh deck always holds the 21 cards
        }
    }
}
