// The random draws, the shuffle, the deal and the code sheets.
#include "cards/deal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "cards/random.h"
#include "cards/randomchoice.h"
#include "flow/player.h"

namespace {

// Raw draws come from the script first, then from rand(), so a test that
// scripts only the start of a run still ends.
std::vector<int> script;
size_t drawsMade = 0;

int scriptedDraw() {
    const size_t next = drawsMade++;
    return next < script.size() ? script[next] : drawFromRand();
}

class Draws : public testing::Test {
  protected:
    Draws() {
        seedRandom(7);
        drawRaw = scriptedDraw;
        script.clear();
        drawsMade = 0;
    }
    ~Draws() override { drawRaw = drawFromRand; }

    static void play(std::vector<int> raws) {
        script = std::move(raws);
        drawsMade = 0;
    }
};

// The first raw value of each slot: slot j of n starts above j/n of 32767.
const int kSlotStart6[6] = {0, 5462, 10923, 16384, 21845, 27306};
const int kSlotStart9[9] = {0, 3641, 7282, 10923, 14564, 18204, 21845, 25486, 29127};

// Raw draws for one shuffle that leaves every deck in item order, no redraws.
std::vector<int> inOrderShuffle() {
    std::vector<int> raws;
    for (int k = 0; k < 9; ++k) {
        if (k < 6) {
            raws.push_back(kSlotStart6[k]);
            raws.push_back(kSlotStart6[k]);
        }
        raws.push_back(kSlotStart9[k]);
    }
    return raws;
}

struct Decks {
    DeckEntry suspects[kSuspectCount] = {};
    DeckEntry weapons[kWeaponCount] = {};
    DeckEntry rooms[kRoomCount] = {};
};

std::vector<int> itemsOf(const DeckEntry deck[], int size) {
    std::vector<int> items;
    for (int i = 0; i < size; ++i) {
        items.push_back(deck[i].item);
    }
    return items;
}

std::vector<int> handOf(const Player& player, int kind) {
    std::vector<int> items;
    for (const ListNode* node = player.cardsOfKind(kind).head(); node; node = node->next) {
        items.push_back(node->value);
    }
    return items;
}

int handSize(const Player& player) {
    return player.cardsOfKind(Suspect).size() + player.cardsOfKind(Weapon).size() +
           player.cardsOfKind(Room).size();
}

TEST_F(Draws, RawValuesOnTheEdges) {
    struct Case {
        int raw;
        int kind;
        int slotOf6;
        int slotOf9;
    };
    const Case cases[] = {
        {0, Suspect, 0, 0},     // 0.0 belongs to slot 0
        {32767, Room, 5, 8},    // 1.0 belongs to the last slot
        {9362, Suspect, 1, 2},  // exactly 2/7 in single precision
        {9363, Weapon, 1, 2},   //
        {18724, Weapon, 3, 5},  // exactly 4/7 in single precision
        {18725, Room, 3, 5},    //
        {5461, Suspect, 0, 1},  // 0.166661 <= 1/6
        {5462, Suspect, 1, 1},  // 0.166692 > 1/6
        {3640, Suspect, 0, 0},  // 0.111087 <= 1/9
        {3641, Suspect, 0, 1},  // 0.111118 > 1/9
        {27305, Room, 4, 7},    // 0.833308 <= 5/6
        {27306, Room, 5, 7},    //
        {29126, Room, 5, 7},    // 0.888882 <= 8/9
        {29127, Room, 5, 8},    //
    };
    for (const Case& c : cases) {
        play({c.raw});
        const float r = randomFraction();
        EXPECT_EQ(r, static_cast<float>(c.raw / 32767.0)) << c.raw;
        EXPECT_EQ(kindOf(r), c.kind) << c.raw;
        EXPECT_EQ(slotOf(r, 6), c.slotOf6) << c.raw;
        EXPECT_EQ(slotOf(r, 9), c.slotOf9) << c.raw;
    }
    play({9362, 18724});
    EXPECT_EQ(randomFraction(), 2.0f / 7);
    EXPECT_EQ(randomFraction(), 4.0f / 7);
    EXPECT_EQ(kSuspectBound, 0.2857143f);
    EXPECT_EQ(kWeaponBound, 0.5714286f);
}

TEST_F(Draws, RandomIntIsRawModuloPlusOne) {
    play({0, 5, 6, 32767});
    EXPECT_EQ(randomInt(6), 1);
    EXPECT_EQ(randomInt(6), 6);
    EXPECT_EQ(randomInt(6), 1);
    EXPECT_EQ(randomInt(6), 2);  // 32767 = 6 * 5461 + 1
}

// Worked by hand. Each kind takes its draw at each position k, suspect,
// weapon, room; a raw value v is the fraction v/32767 and slot j of n holds
// j/n < r <= (j+1)/n, giving item j+1.
//  k=0  S 10923 (.333354 > 1/3) item 3    W 32767 item 6          R 32767 item 9
//  k=1  S 16383 (.499985) item 3, taken; 0 item 1
//       W 27305 (.833308 <= 5/6) item 5   R 0 item 1
//  k=2  S 27306 (.833338 > 5/6) item 6    W 21844 (.666646 <= 2/3) item 4
//       R 14564 (.444471 > 4/9) item 5
//  k=3  S 5462 (.166692 > 1/6) item 2     W 16383 item 3
//       R 32767 item 9, taken; 29126 (.888882 <= 8/9) item 8
//  k=4  S 21845 (.666677 > 2/3) item 5    W 10922 (.333323 <= 1/3) item 2
//       R 3641 (.111118 > 1/9) item 2
//  k=5  S 16384 (.500015 > 1/2) item 4    W 5461 (.166661 <= 1/6) item 1
//       R 7281 (.222205 <= 2/9) item 2, taken; 7282 (.222236 > 2/9) item 3
//  k=6  R 10923 (.333354 > 3/9) item 4
//  k=7  R 21844 (.666646 <= 6/9) item 6
//  k=8  R 0 item 1, taken; 25485 (.777764 <= 7/9) item 7
TEST_F(Draws, ShuffleByHand) {
    Decks d;
    // The old order does not matter; the used marks of items 3, 6 and 1 do.
    for (int i = 0; i < 6; ++i) {
        d.suspects[i] = DeckEntry{6 - i, 6 - i == 3};
        d.weapons[i] = DeckEntry{i + 1, i + 1 == 6};
    }
    for (int i = 0; i < 9; ++i) {
        d.rooms[i] = DeckEntry{9 - i, 9 - i == 1};
    }
    const std::vector<int> raws = {10923, 32767, 32767, 16383, 0,     27305, 0,     27306, 21844,
                                   14564, 5462,  16383, 32767, 29126, 21845, 10922, 3641,  16384,
                                   5461,  7281,  7282,  10923, 21844, 0,     25485};
    play(raws);
    shuffleDecks(d.suspects, d.weapons, d.rooms);
    EXPECT_EQ(drawsMade, raws.size());

    EXPECT_EQ(itemsOf(d.suspects, 6), (std::vector<int>{3, 1, 6, 2, 5, 4}));
    EXPECT_EQ(itemsOf(d.weapons, 6), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(itemsOf(d.rooms, 9), (std::vector<int>{9, 1, 5, 8, 2, 3, 4, 6, 7}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.suspects[i].used, d.suspects[i].item == 3) << i;
        EXPECT_EQ(d.weapons[i].used, d.weapons[i].item == 6) << i;
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d.rooms[i].used, d.rooms[i].item == 1) << i;
    }
}

// Three in-order shuffles make the solution suspect 1, weapon 1, room 1; the
// rest of the script is the deal itself.
TEST_F(Draws, SlotsTwoAndFiveOnlySlotTwoFirst) {
    std::vector<int> raws;
    for (int n = 0; n < 3; ++n) {
        const std::vector<int> shuffle = inOrderShuffle();
        raws.insert(raws.end(), shuffle.begin(), shuffle.end());
    }
    // Slot 2: five suspects, which is all of them, then a room.
    for (int raw : {0, 0, 0, 0, 0, 32767}) {
        raws.push_back(raw);
    }
    // Slot 5: a suspect is asked for first, but none is left, so the draw is
    // made again; then weapons and rooms.
    for (int raw : {0, 18724, 18724, 32767, 32767, 9363, 18725}) {
        raws.push_back(raw);
    }
    Player slots[kSlotCount];
    for (int j = 0; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, j == 2 || j == 5);
    }
    Decks d;
    play(raws);
    dealCards(d.suspects, d.weapons, d.rooms, slots, 2);
    EXPECT_EQ(drawsMade, raws.size());

    EXPECT_EQ(handOf(slots[0], Suspect), std::vector<int>{1});
    EXPECT_EQ(handOf(slots[0], Weapon), std::vector<int>{1});
    EXPECT_EQ(handOf(slots[0], Room), std::vector<int>{1});
    // Lists read in reverse order of dealing.
    EXPECT_EQ(handOf(slots[2], Suspect), (std::vector<int>{6, 5, 4, 3, 2}));
    EXPECT_EQ(handOf(slots[2], Weapon), std::vector<int>{});
    EXPECT_EQ(handOf(slots[2], Room), std::vector<int>{2});
    EXPECT_EQ(handOf(slots[5], Suspect), std::vector<int>{});
    EXPECT_EQ(handOf(slots[5], Weapon), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(handOf(slots[5], Room), (std::vector<int>{5, 4, 3}));
    for (int j : {1, 3, 4, 6}) {
        EXPECT_EQ(handSize(slots[j]), 0) << j;
    }

    makeCodeSheets(d.suspects, d.weapons, d.rooms, slots);
    for (int j = 1; j <= 6; ++j) {
        std::set<std::pair<int, int>> cards;
        for (const Card& entry : slots[j].codeSheet) {
            cards.insert({entry.kind, entry.item});
        }
        EXPECT_EQ(cards.size(), 21u) << j;
    }
}

// Slot 1's sheet: an in-order shuffle, then kind draws on the bounds.
TEST_F(Draws, SheetTakesKindsByTheBounds) {
    std::vector<int> raws = inOrderShuffle();
    for (int raw : {9362, 9363, 18724, 18725, 0, 32767}) {
        raws.push_back(raw);
    }
    play(raws);
    Player slots[kSlotCount];
    Decks d;
    makeCodeSheets(d.suspects, d.weapons, d.rooms, slots);
    const Card expected[] = {{Suspect, 1}, {Weapon, 1},  {Weapon, 2},
                             {Room, 1},    {Suspect, 2}, {Room, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slots[1].codeSheet[i].kind, expected[i].kind) << i;
        EXPECT_EQ(slots[1].codeSheet[i].item, expected[i].item) << i;
    }
}

TEST_F(Draws, SheetDrawsAgainWhenAKindIsExhausted) {
    std::vector<int> raws = inOrderShuffle();
    // Six suspects, then two more suspect draws that take nothing, then a
    // weapon, a weapon and a room.
    for (int raw : {0, 0, 0, 0, 0, 0, 0, 9362, 9363, 18724, 32767}) {
        raws.push_back(raw);
    }
    play(raws);
    Player slots[kSlotCount];
    Decks d;
    makeCodeSheets(d.suspects, d.weapons, d.rooms, slots);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slots[1].codeSheet[i].kind, Suspect);
        EXPECT_EQ(slots[1].codeSheet[i].item, i + 1);
    }
    const Card expected[] = {{Weapon, 1}, {Weapon, 2}, {Room, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[1].codeSheet[6 + i].kind, expected[i].kind) << i;
        EXPECT_EQ(slots[1].codeSheet[6 + i].item, expected[i].item) << i;
    }
}

struct Share {
    int playerCount;
    int inPlay;  // slots 1 to inPlay are in play
    int cardsEach;
};

// Deals with rand() and checks who holds what.
void checkDeal(const Share& s, unsigned seed) {
    seedRandom(seed);
    Player slots[kSlotCount];
    for (int j = 0; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, j >= 1 && j <= s.inPlay);
    }
    Decks d;
    dealCards(d.suspects, d.weapons, d.rooms, slots, s.playerCount);

    for (int kind = Suspect; kind <= Room; ++kind) {
        ASSERT_EQ(slots[0].cardsOfKind(kind).size(), 1) << kind;
    }
    int held = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            int holders = 0;
            for (int j = 1; j <= 6; ++j) {
                holders += slots[j].holdsCard(kind, item) ? 1 : 0;
            }
            if (slots[0].holdsCard(kind, item)) {
                EXPECT_EQ(holders, 0) << "solution card dealt: " << kind << "," << item;
            } else {
                EXPECT_LE(holders, 1) << kind << "," << item;
            }
            held += holders;
        }
    }
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(handSize(slots[j]), j <= s.inPlay ? s.cardsEach : 0)
            << "players " << s.playerCount << " slot " << j << " seed " << seed;
    }
    EXPECT_EQ(held, s.inPlay * s.cardsEach);
}

TEST(Deal, SharesAndWhoHoldsWhat) {
    const Share shares[] = {{1, 1, 6}, {2, 2, 6}, {3, 3, 6}, {4, 4, 4}, {5, 5, 3},
                            {6, 6, 3}, {0, 1, 0}, {7, 6, 0}, {-1, 2, 0}};
    for (const Share& s : shares) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            checkDeal(s, seed);
        }
    }
}

// A count that promises more cards than there are ends the deal when the 18
// cards are gone instead of drawing forever.
TEST(Deal, CountAboveTheSlotsInPlayStopsWhenCardsRunOut) {
    seedRandom(11);
    Player slots[kSlotCount];
    for (int j = 0; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, j >= 1 && j <= 4);
    }
    Decks d;
    dealCards(d.suspects, d.weapons, d.rooms, slots, 3);
    EXPECT_EQ(handSize(slots[1]), 6);
    EXPECT_EQ(handSize(slots[2]), 6);
    EXPECT_EQ(handSize(slots[3]), 6);
    EXPECT_EQ(handSize(slots[4]), 0);
}

TEST(CodeSheets, EverySlotHoldsEveryCardOnce) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        seedRandom(seed);
        Player slots[kSlotCount];
        for (int j = 0; j <= 6; ++j) {
            slots[j].setCharacter("Computer", j, j == 1 || j == 4 || j == 6);
        }
        Decks d;
        dealCards(d.suspects, d.weapons, d.rooms, slots, 3);
        makeCodeSheets(d.suspects, d.weapons, d.rooms, slots);
        for (int j = 1; j <= 6; ++j) {
            std::set<std::pair<int, int>> seen;
            for (int i = 0; i < kCardCount; ++i) {
                const Card& entry = slots[j].codeSheet[i];
                ASSERT_GE(entry.item, 1);
                ASSERT_LE(entry.item, itemCount(entry.kind));
                seen.insert({entry.kind, entry.item});
                EXPECT_EQ(slots[j].codeNumberOf(entry.kind, entry.item, 0), i + 1);
            }
            EXPECT_EQ(seen.size(), 21u) << "seed " << seed << " slot " << j;
        }
        for (const Card& entry : slots[0].codeSheet) {
            EXPECT_EQ(entry.kind, 0);  // the solution gets no sheet
        }
        for (int i = 0; i < kSuspectCount; ++i) {
            EXPECT_TRUE(d.suspects[i].used);
            EXPECT_TRUE(d.weapons[i].used);
        }
        for (int i = 0; i < kRoomCount; ++i) {
            EXPECT_TRUE(d.rooms[i].used);
        }
    }
}

}  // namespace
