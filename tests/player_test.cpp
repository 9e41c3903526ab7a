/*
 * Drives single Player objects directly, with no board or screen, and reads the result back
 * through getters and public flags. The tests go from a new object to setCharacter, which finds
 * place, colour and turn order by suspect number, then to addCard and to copying. Where an old
 * value could hide a missed change, a test first sets values unlike the expected ones. No state
 * passes from one test to the next.
 */
#include "flow/player.h"

#include <gtest/gtest.h>

namespace {

TEST(Player, DefaultConstruction) {
    const Player p;
    EXPECT_EQ(p.getName(), " ");
    EXPECT_FALSE(p.isInPlay());
    EXPECT_FALSE(p.canRoll);
    EXPECT_TRUE(p.canSuggest);
    EXPECT_FALSE(p.canUsePassage);
    EXPECT_FALSE(p.movedBySuggestion);
    EXPECT_EQ(p.getSuspect(), 0);
    EXPECT_EQ(p.getTurnOrder(), 0);
    EXPECT_EQ(p.getColour(), 0);
    EXPECT_EQ(p.getX(), 0);
    EXPECT_EQ(p.getY(), 0);
    for (const Card& entry : p.codeSheet) {
        EXPECT_EQ(entry.kind, 0);
        EXPECT_EQ(entry.item, 0);
    }
}

TEST(Player, CharacterTable) {
    struct Row {
        int suspect, turnOrder, x, y, colour;
    };
    const Row rows[] = {{0, 0, 0, 0, 0}, {1, 2, 19, 25, 14}, {2, 6, 21, 2, 13}, {3, 4, 2, 11, 10},
                        {4, 5, 8, 2, 9}, {5, 1, 26, 18, 12}, {6, 3, 2, 16, 15}};
    // A new Player per row keeps one row's place from showing up in the next. The row for 0
    // expects the same zeros that a new player has.
    for (const Row& r : rows) {
        Player p;
        p.setCharacter("Computer", r.suspect, false);
        EXPECT_EQ(p.getTurnOrder(), r.turnOrder) << r.suspect;
        EXPECT_EQ(p.getX(), r.x) << r.suspect;
        EXPECT_EQ(p.getY(), r.y) << r.suspect;
        EXPECT_EQ(p.getColour(), r.colour) << r.suspect;
        EXPECT_FALSE(p.isInPlay());
    }
}

TEST(Player, SetCharacterOutsideTableKeepsPlaceAndColour) {
    for (int suspect : {7, -1}) {
        Player p;
        p.setCharacter("Ann", 3, false);
        // The flags are set to the opposite of what setCharacter leaves, so a skipped reset shows.
        // Place, turn order and colour must stay those of suspect 3.
        p.canRoll = true;
        p.canUsePassage = true;
        p.canSuggest = false;
        p.setCharacter("Bob", suspect, true);
        EXPECT_EQ(p.getName(), "Bob");
        EXPECT_EQ(p.getSuspect(), suspect);
        EXPECT_TRUE(p.isInPlay());
        EXPECT_FALSE(p.canRoll);
        EXPECT_TRUE(p.canSuggest);
        EXPECT_FALSE(p.canUsePassage);
        EXPECT_EQ(p.getTurnOrder(), 4);
        EXPECT_EQ(p.getX(), 2);
        EXPECT_EQ(p.getY(), 11);
        EXPECT_EQ(p.getColour(), 10);
    }
}

TEST(Player, SetCharacterKeepsCardsSheetAndMovedFlag) {
    Player p;
    p.addCard(2, 5);
    p.codeSheet[0] = Card{3, 9};
    p.movedBySuggestion = true;
    p.setCharacter("Sam", 4, false);
    EXPECT_TRUE(p.holdsCard(2, 5));
    EXPECT_EQ(p.codeSheet[0].kind, 3);
    EXPECT_EQ(p.codeSheet[0].item, 9);
    EXPECT_TRUE(p.movedBySuggestion);
}

TEST(Player, CardsGoToTheListOfTheirKind) {
    Player p;
    p.addCard(2, 5);
    EXPECT_TRUE(p.holdsCard(2, 5));
    EXPECT_FALSE(p.holdsCard(1, 5));
    EXPECT_FALSE(p.holdsCard(3, 5));
    // Kinds 0 and 7 lie outside 1 to 3; such a card is filed with the rooms, not dropped.
    for (int kind : {0, 7}) {
        Player q;
        q.addCard(kind, 4);
        EXPECT_TRUE(q.holdsCard(3, 4)) << kind;
        EXPECT_EQ(q.cardsOfKind(Room).size(), 1);
    }
    // A card added twice is kept twice, so the list holds 2.
    p.addCard(1, 2);
    p.addCard(1, 2);
    EXPECT_TRUE(p.holdsCard(1, 2));
    EXPECT_EQ(p.cardsOfKind(Suspect).size(), 2);
}

TEST(Player, CopiesShareNothing) {
    Player source;
    source.setCharacter("Ann", 1, true);
    source.addCard(1, 3);
    Player copy(source);
    // Both sides change after the copy, so a shared list would show from either end.
    copy.addCard(1, 4);
    source.addCard(2, 1);
    EXPECT_FALSE(source.holdsCard(1, 4));
    EXPECT_FALSE(copy.holdsCard(2, 1));
    EXPECT_TRUE(copy.holdsCard(1, 3));

    Player assigned;
    assigned = source;
    assigned.addCard(3, 3);
    EXPECT_FALSE(source.holdsCard(3, 3));
    EXPECT_EQ(assigned.getName(), "Ann");
    EXPECT_TRUE(assigned.isInPlay());
    EXPECT_TRUE(assigned.holdsCard(2, 1));
}

TEST(Player, SelfAssignmentChangesNothing) {
    Player p;
    p.setCharacter("Ann", 5, true);
    p.addCard(3, 7);
    p.canRoll = true;
    p.codeSheet[20] = Card{1, 1};
    Player& alias = p;
    p = alias;
    EXPECT_EQ(p.getName(), "Ann");
    EXPECT_TRUE(p.holdsCard(3, 7));
    // A list emptied by the assignment would give 0 here, one appended to itself 2.
    EXPECT_EQ(p.cardsOfKind(Room).size(), 1);
    EXPECT_TRUE(p.canRoll);
    EXPECT_EQ(p.codeSheet[20].item, 1);
}

}  // namespace
