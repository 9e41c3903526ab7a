#include "computer/knowledge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A sheet whose code n is the n-th card in kind order: suspects 1-6, weapons
// 7-12, rooms 13-21.
CodeSheet plainSheet() {
    CodeSheet sheet{};
    int i = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            sheet[static_cast<size_t>(i++)] = {kind, item};
        }
    }
    return sheet;
}

SeatKnowledge dealt(std::vector<Card> hand) {
    SeatKnowledge knows(2);
    knows.takeDeal(OwnCards{std::move(hand), plainSheet()});
    return knows;
}

TEST(SeatKnowledge, OwnCardsAndAnswersRuleCardsOutOrIn) {
    struct Case {
        const char* what;
        std::vector<SuggestionSeen> seen;
        std::vector<int> suspects, weapons, rooms;  // candidates left
    };
    const std::vector<Case> cases = {
        {"the hand alone", {}, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"a code names one card out",
         {{2, 3, 4, 5, 3}},
         {2, 4, 5, 6},
         {1, 2, 3, 4, 5, 6},
         {2, 3, 4, 5, 6, 7, 8, 9}},
        // Suspect 1 and room 1 are held: only the weapon can be the answer.
        {"not disproven with held cards",
         {{2, 1, 4, 1, 0}},
         {2, 3, 4, 5, 6},
         {4},
         {2, 3, 4, 5, 6, 7, 8, 9}},
        {"not disproven puts every unheld card in", {{2, 3, 4, 5, 0}}, {3}, {4}, {5}},
        {"another player's answers tell nothing",
         {{3, 3, 4, 5, 0}, {4, 2, 2, 2, 8}},
         {2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6},
         {2, 3, 4, 5, 6, 7, 8, 9}},
        // Every suspect but 6 out: 6 is in without being named.
        {"the last candidate of a kind is in",
         {{2, 2, 1, 2, 2}, {2, 3, 1, 2, 3}, {2, 4, 1, 2, 4}, {2, 5, 1, 2, 5}},
         {6},
         {1, 2, 3, 4, 5, 6},
         {2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SeatKnowledge knows = dealt({{Suspect, 1}, {Room, 1}});
        for (const SuggestionSeen& seen : c.seen) {
            knows.see(seen);
        }
        EXPECT_EQ(knows.candidates(Suspect), c.suspects) << c.what;
        EXPECT_EQ(knows.candidates(Weapon), c.weapons) << c.what;
        EXPECT_EQ(knows.candidates(Room), c.rooms) << c.what;
        EXPECT_EQ(knows.certain(),
                  c.suspects.size() == 1 && c.weapons.size() == 1 && c.rooms.size() == 1)
            << c.what;
    }
}

TEST(SeatKnowledge, FillersAreHeldCardsAndCardsKnownIn) {
    SeatKnowledge knows = dealt({{Weapon, 2}});
    knows.see({2, 3, 4, 5, 0});  // suspect 3, weapon 4, room 5 are in
    EXPECT_TRUE(knows.isFiller({Weapon, 2}));
    EXPECT_TRUE(knows.isFiller({Suspect, 3}));
    EXPECT_TRUE(knows.isFiller({Room, 5}));
    // Ruled out by the deduction, held by someone: it would answer.
    EXPECT_FALSE(knows.isFiller({Suspect, 4}));
    EXPECT_FALSE(knows.isCandidate({Suspect, 4}));
}

}  // namespace
