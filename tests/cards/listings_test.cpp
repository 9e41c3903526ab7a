// Hand listings, the code sheet listing and code number look-up.
#include "cards/listings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cards/card.h"
#include "cards/deal.h"
#include "cards/random.h"
#include "flow/player.h"
#include "support/transcript.h"

namespace {

// listHand takes no output argument, so the Transcript has to exist before the call to catch what
// it prints.
std::string hand(const Player& p) {
    Transcript t;
    listHand(p);
    return t.text();
}

std::string sheet(const Player& p) {
    Transcript t;
    listCodeSheet(p);
    return t.text();
}

// Suspects are added as 4, 2 and listed as 2, 4; rooms are added as 9, 5, 5 and listed as 5, 9.
// Nothing separates the kinds.
TEST(HandListing, ByItemNumberNotByDealingOrder) {
    Player p;
    p.addCard(Suspect, 4);
    p.addCard(Suspect, 2);
    p.addCard(Room, 9);
    p.addCard(Room, 5);
    p.addCard(Room, 5);  // held twice, listed once
    EXPECT_EQ(hand(p),
              "        Prof. Vane\n"
              "        Mrs. Kendall\n"
              "        Game Room\n"
              "        Parlor\n");
}

// An empty hand prints nothing at all, and a kind without cards leaves no blank line or heading.
TEST(HandListing, EveryKindAlone) {
    Player p;
    EXPECT_EQ(hand(p), "");
    p.addCard(Weapon, 6);
    p.addCard(Weapon, 1);
    EXPECT_EQ(hand(p),
              "        Sabre\n"
              "        Hammer\n");
}

TEST(HandListing, SolutionIsThreeLines) {
    seedRandom(5);
    Player slots[kSlotCount];
    for (int j = 0; j <= 6; ++j) {
        slots[j].setCharacter("Computer", j, j == 3);
    }
    DeckEntry suspects[kSuspectCount] = {};
    DeckEntry weapons[kWeaponCount] = {};
    DeckEntry rooms[kRoomCount] = {};
    dealCards(suspects, weapons, rooms, slots, 1);
    std::string expected;
    for (int kind = Suspect; kind <= Room; ++kind) {
        // The expected names are read from the dealt lists, so the test does not depend on which
        // cards seed 5 gives. Taking head() without a check needs one card of each kind in slot 0,
        // which dealCards puts there.
        expected += std::string("        ") +
                    listingName(kind, slots[0].cardsOfKind(kind).head()->value) + "\n";
    }
    EXPECT_EQ(hand(slots[0]), expected);
}

// Position 1 holds room 9 and position 21 suspect 1; the rest in kind order.
Player lopsidedSheet() {
    Player p;
    p.codeSheet[0] = Card{Room, 9};
    // A code number is the index plus one. Index 1 holds suspect 2 as number 2, index 6 holds
    // weapon 1 as number 7, and index 12 holds room 1 as number 13.
    for (int i = 1; i <= 5; ++i) {
        p.codeSheet[i] = Card{Suspect, i + 1};
    }
    for (int i = 6; i <= 11; ++i) {
        p.codeSheet[i] = Card{Weapon, i - 5};
    }
    for (int i = 12; i <= 19; ++i) {
        p.codeSheet[i] = Card{Room, i - 11};
    }
    p.codeSheet[20] = Card{Suspect, 1};
    return p;
}

TEST(CodeSheetListing, GroupedByKindInItemOrder) {
    EXPECT_EQ(sheet(lopsidedSheet()),
              "\n        Col. Bramley   --  21"
              "\n        Prof. Vane     --  2"
              "\n        Mr. Tully      --  3"
              "\n        Mrs. Kendall   --  4"
              "\n        Miss Fairfax   --  5"
              "\n        Ms. Ashby      --  6"
              "\n"
              "\n        Sabre          --  7"
              "\n        Paperweight    --  8"
              "\n        Crossbow       --  9"
              "\n        Cord           --  10"
              "\n        Fire Iron      --  11"
              "\n        Hammer         --  12"
              "\n"
              "\n        Drawing Room   --  13"
              "\n        Portrait Room  --  14"
              "\n        Nursery        --  15"
              "\n        Attic          --  16"
              "\n        Game Room      --  17"
              "\n        Loft           --  18"
              "\n        Gallery        --  19"
              "\n        Music Salon    --  20"
              "\n        Parlor         --  1");
}

// Unfilled positions match no kind, so an empty sheet prints just the two line breaks between the
// three groups. A card standing twice is listed twice, unlike in a hand: indexes 4 and 16 give
// numbers 5 and 17.
TEST(CodeSheetListing, PrintsOnlyWhatIsOnTheSheet) {
    Player p;
    EXPECT_EQ(sheet(p), "\n\n");
    p.codeSheet[4] = Card{Weapon, 3};
    p.codeSheet[16] = Card{Weapon, 3};
    EXPECT_EQ(sheet(p),
              "\n"
              "\n        Crossbow       --  5"
              "\n        Crossbow       --  17"
              "\n");
}

// The start is an index counted from 0, while the result is a code number counted from 1, with 0
// for not found. Start 20 still reaches the last position and gives 21; start 21 lies past the end
// and gives 0.
TEST(CodeNumber, SearchesFromStart) {
    Player p = lopsidedSheet();
    EXPECT_EQ(p.codeNumberOf(Room, 9, 0), 1);
    EXPECT_EQ(p.codeNumberOf(Suspect, 1, 0), 21);
    EXPECT_EQ(p.codeNumberOf(Weapon, 4, 0), 10);
    EXPECT_EQ(p.codeNumberOf(Room, 9, 1), 0);  // the only room 9 is behind the start
    EXPECT_EQ(p.codeNumberOf(Suspect, 1, 20), 21);
    EXPECT_EQ(p.codeNumberOf(Suspect, 9, 0), 0);  // the kind counts: room 9 is no suspect 9
    EXPECT_EQ(p.codeNumberOf(Suspect, 1, 21), 0);
    EXPECT_EQ(p.codeNumberOf(Room, 9, -3), 1);  // a start before the sheet reads from its top
}

}  // namespace
