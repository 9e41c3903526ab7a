/*
 * Checks a player's starting values, what giving it a character changes and leaves alone, which
 * list a card lands in, and that copies are independent. The starting values are checked through a
 * table that pairs a reader for each field with its expected text, so one loop compares values of
 * different types. The same table is then run on a player altered in every listed field, which
 * shows that no reader is blind to its field. The remaining tests build their own players and
 * share no state.
 */
#include "flow/player.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each field as a reader sees it, with its value in a new player.
struct Field {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; the code sheet's
    // row passes a named function instead.
    std::string (*read)(const Player&);
    // Null means the expected text is kFreshSheet, which is built at run time from kCardCount.
    const char* fresh;
};

// Joins the values from head to tail, a space after each, so an empty list reads as "" and the
// list's order shows in the text.
std::string cards(const LinkedList& list) {
    std::string out;
    for (const ListNode* node = list.head(); node != nullptr; node = node->next) {
        out += std::to_string(node->value) + " ";
    }
    return out;
}

// Kind and item are written without a gap: kind 3, item 9 gives "39 ".
std::string sheet(const Player& p) {
    std::string out;
    for (const Card& entry : p.codeSheet) {
        out += std::to_string(entry.kind) + std::to_string(entry.item) + " ";
    }
    return out;
}

const std::string kFreshSheet = [] {
    std::string out;
    for (int i = 0; i < kCardCount; ++i) {
        out += "00 ";
    }
    return out;
}();

// clang-format off
const Field kFields[] = {
    {"name",              [](const Player& p) { return p.getName(); },                          " "},
    {"inPlay",            [](const Player& p) { return std::to_string(p.isInPlay()); },         "0"},
    {"canRoll",           [](const Player& p) { return std::to_string(p.canRoll); },            "0"},
    {"canSuggest",        [](const Player& p) { return std::to_string(p.canSuggest); },         "1"},
    {"canUsePassage",     [](const Player& p) { return std::to_string(p.canUsePassage); },      "0"},
    {"movedBySuggestion", [](const Player& p) { return std::to_string(p.movedBySuggestion); },  "0"},
    {"suspect",           [](const Player& p) { return std::to_string(p.getSuspect()); },       "0"},
    {"turnOrder",         [](const Player& p) { return std::to_string(p.getTurnOrder()); },     "0"},
    {"colour",            [](const Player& p) { return std::to_string(p.getColour()); },        "0"},
    {"x",                 [](const Player& p) { return std::to_string(p.getX()); },             "0"},
    {"y",                 [](const Player& p) { return std::to_string(p.getY()); },             "0"},
    {"suspect cards",     [](const Player& p) { return cards(p.cardsOfKind(Suspect)); },        ""},
    {"weapon cards",      [](const Player& p) { return cards(p.cardsOfKind(Weapon)); },         ""},
    {"room cards",        [](const Player& p) { return cards(p.cardsOfKind(Room)); },           ""},
    {"code sheet",        sheet,                                                                nullptr},
};
// clang-format on

// A player whose every field differs from a new player's.
Player unlikeAFreshOne() {
    Player p;
    p.setCharacter("Ann", 5, true);
    p.canRoll = true;
    p.canSuggest = false;
    p.canUsePassage = true;
    p.movedBySuggestion = true;
    p.addCard(Suspect, 3);
    p.addCard(Suspect, 6);
    p.addCard(Weapon, 2);
    p.addCard(Room, 7);
    // Entries run {1, 1}, {2, 2}, {3, 3}, {1, 4} and so on. No kind is 0, so every entry differs
    // from the "00 " of a new sheet; items may go past what a kind really has.
    for (int i = 0; i < kCardCount; ++i) {
        p.codeSheet[i] = Card{i % 3 + 1, i + 1};
    }
    return p;
}

TEST(Player, DefaultConstruction) {
    const Player p;
    for (const Field& field : kFields) {
        EXPECT_EQ(field.read(p), field.fresh ? field.fresh : kFreshSheet) << field.name;
    }
    const Player unlike = unlikeAFreshOne();
    // A field added to the table also needs a changed value in unlikeAFreshOne, or this loop fails
    // for it.
    for (const Field& field : kFields) {
        EXPECT_NE(field.read(unlike), field.read(p)) << field.name;
    }
}

// The solution's slot sits outside the playing area and never comes up in
// the turn order, whatever suspect the slot was before.
TEST(Player, SlotZeroIsTheSolutionOffTheBoard) {
    Player p;
    // Suspect 3 first gives the slot a place, colour and turn order, so the zeros below must have
    // been written by the second call and are not left from construction.
    p.setCharacter("Ann", 3, true);
    p.setCharacter("Computer", 0, false);
    EXPECT_EQ(p.getTurnOrder(), 0);
    EXPECT_EQ(p.getX(), 0);
    EXPECT_EQ(p.getY(), 0);
    EXPECT_EQ(p.getColour(), 0);
    EXPECT_FALSE(p.isInPlay());
}

TEST(Player, SetCharacterOutsideTableKeepsPlaceAndColour) {
    for (int suspect : {7, -1}) {
        Player p;
        p.setCharacter("Ann", 3, false);
        // Each flag is set to the opposite of what the next setCharacter must leave, so the reset
        // is visible.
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
        // These four values are still those of suspect 3: a number outside the table is stored as
        // the suspect but looks up nothing.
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
    // Any kind other than suspect or weapon tried here, below or above the range, ends up among
    // the rooms.
    for (int kind : {0, 7}) {
        Player q;
        q.addCard(kind, 4);
        EXPECT_TRUE(q.holdsCard(3, 4)) << kind;
        EXPECT_EQ(q.cardsOfKind(Room).size(), 1);
    }
    p.addCard(1, 2);
    // A repeated card is kept twice; the list does not drop duplicates.
    p.addCard(1, 2);
    EXPECT_TRUE(p.holdsCard(1, 2));
    EXPECT_EQ(p.cardsOfKind(Suspect).size(), 2);
}

TEST(Player, CopiesShareNothing) {
    Player source;
    source.setCharacter("Ann", 1, true);
    source.addCard(1, 3);
    Player copy(source);
    // Each side gets a card after the copy, so a list shared in either direction would show up.
    copy.addCard(1, 4);
    source.addCard(2, 1);
    EXPECT_FALSE(source.holdsCard(1, 4));
    EXPECT_FALSE(copy.holdsCard(2, 1));
    EXPECT_TRUE(copy.holdsCard(1, 3));

    Player assigned;
    // Assignment is checked apart from copy construction; the weapon added to the source above
    // must come along.
    assigned = source;
    assigned.addCard(3, 3);
    EXPECT_FALSE(source.holdsCard(3, 3));
    EXPECT_TRUE(assigned.holdsCard(2, 1));
}

}  // namespace
