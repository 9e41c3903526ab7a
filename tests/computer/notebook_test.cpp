#include "computer/notebook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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

Notebook dealt(std::vector<Card> hand) {
    Notebook knows(2);
    knows.takeDeal(OwnCards{std::move(hand), plainSheet()});
    return knows;
}

TEST(Notebook, OwnCardsAndAnswersRuleCardsOutOrIn) {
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
        // Tully, the Crossbow, the Attic are each in or Tully's; some card
        // Kendall named is neither in nor Kendall's: nothing sure of either.
        {"another player's answers alone settle nothing here",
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
        Notebook knows = dealt({{Suspect, 1}, {Room, 1}});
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

TEST(Notebook, FillersAreHeldCardsAndCardsKnownIn) {
    Notebook knows = dealt({{Weapon, 2}});
    knows.see({2, 3, 4, 5, 0});  // suspect 3, weapon 4, room 5 are in
    EXPECT_TRUE(knows.isFiller({Weapon, 2}));
    EXPECT_TRUE(knows.isFiller({Suspect, 3}));
    EXPECT_TRUE(knows.isFiller({Room, 5}));
    // Ruled out by the deduction, held by someone: it would answer.
    EXPECT_FALSE(knows.isFiller({Suspect, 4}));
    EXPECT_FALSE(knows.isCandidate({Suspect, 4}));
}

TEST(Notebook, AnotherPlayersAnswerTellsWhatIsInOrTheirs) {
    // The seat holds Bramley and the Drawing Room, two cards: so does every
    // hand. Its own suggestions have shown it Vane (code 2) and the Sabre
    // (code 7) out.
    const std::vector<SuggestionSeen> shown = {{2, 2, 2, 1, 2}, {2, 1, 1, 1, 7}};
    struct Case {
        const char* what;
        std::vector<SuggestionSeen> seen;
        std::vector<int> suspects, weapons, rooms;
        std::vector<Card> tullys;  // known to be in Tully's hand
    };
    const std::vector<Case> cases = {
        // Vane is out, so Tully holds him; the Crossbow and the Attic may
        // be in or his.
        {"a card known out is theirs",
         {{3, 2, 3, 4, 0}},
         {3, 4, 5, 6},
         {2, 3, 4, 5, 6},
         {2, 3, 4, 5, 6, 7, 8, 9},
         {{Suspect, 2}}},
        // Vane and the Sabre are Tully's: his two cards. The Attic, named
        // with them and not disproven, is the solution's.
        {"with their whole hand known, the rest is in",
         {{3, 2, 1, 4, 0}},
         {3, 4, 5, 6},
         {2, 3, 4, 5, 6},
         {4},
         {{Suspect, 2}, {Weapon, 1}}},
        // The Fire Iron is in, from the seat's own suggestion; Vane is
        // Tully's from his first. Neither can have disproved his second:
        // the Loft did, and is out.
        {"a disproven one with one card left to answer",
         {{2, 1, 5, 1, 0}, {3, 2, 5, 4, 0}, {3, 2, 5, 6, 9}},
         {3, 4, 5, 6},
         {5},
         {2, 3, 4, 5, 7, 8, 9},
         {{Suspect, 2}}},
    };
    for (const Case& c : cases) {
        Notebook knows = dealt({{Suspect, 1}, {Room, 1}});
        for (const SuggestionSeen& seen : shown) {
            knows.see(seen);
        }
        for (const SuggestionSeen& seen : c.seen) {
            knows.see(seen);
        }
        EXPECT_EQ(knows.candidates(Suspect), c.suspects) << c.what;
        EXPECT_EQ(knows.candidates(Weapon), c.weapons) << c.what;
        EXPECT_EQ(knows.candidates(Room), c.rooms) << c.what;
        for (const Card& card : c.tullys) {
            EXPECT_TRUE(knows.inHandOf(3, card)) << c.what;
        }
        EXPECT_FALSE(knows.inHandOf(3, {Room, 4})) << c.what;
    }
}

TEST(Notebook, ASeatThatDoesNotHeedOthersLearnsOnlyFromItsOwn) {
    Notebook knows(2, false);
    knows.takeDeal(OwnCards{{{Suspect, 1}, {Room, 1}}, plainSheet()});
    knows.see({2, 2, 2, 1, 2});
    knows.see({2, 1, 1, 1, 7});
    knows.see({3, 2, 1, 4, 0});
    EXPECT_EQ(knows.candidates(Room), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(knows.inHandOf(3, {Suspect, 2}));
}

// What a person's notebook shows of each card. The sheet runs backwards, so
// that a code is decoded with this sheet and no other: code 19 is Tully.
TEST(Notebook, MarksTellHeldShownSolutionAndRuledOutApart) {
    CodeSheet backwards = plainSheet();
    std::reverse(backwards.begin(), backwards.end());
    using Mark = Notebook::Mark;
    struct Case {
        const char* what;
        std::vector<SuggestionSeen> seen;
        std::vector<std::pair<Card, Mark>> marks;
    };
    const std::vector<Case> cases = {
        {"the deal alone",
         {},
         {{{Suspect, 1}, Mark::Held}, {{Room, 1}, Mark::Held}, {{Suspect, 3}, Mark::Possible}}},
        // Tully is shown; the Paperweight and the Loft cannot be disproven:
        // they are the solution's, and every other weapon and room is ruled
        // out without being shown.
        {"shown, then nothing disproves",
         {{2, 3, 4, 5, 19}, {2, 1, 2, 6, 0}},
         {{{Suspect, 3}, Mark::Shown},
          {{Suspect, 2}, Mark::Possible},
          {{Suspect, 1}, Mark::Held},
          {{Weapon, 2}, Mark::Solution},
          {{Weapon, 4}, Mark::RuledOut},
          {{Room, 6}, Mark::Solution},
          {{Room, 5}, Mark::RuledOut},
          {{Room, 1}, Mark::Held}}},
        // Vane is shown (code 20) and the Hammer is in, from its own
        // suggestions; so Vane is Tully's, from his first. Neither can have
        // disproved his second: the Loft did.
        {"ruled out by other players' answers",
         {{2, 2, 2, 1, 20}, {2, 1, 6, 1, 0}, {3, 2, 6, 4, 0}, {3, 2, 6, 6, 9}},
         {{{Suspect, 2}, Mark::Shown},
          {{Room, 6}, Mark::RuledOut},
          {{Weapon, 6}, Mark::Solution},
          {{Room, 4}, Mark::Possible}}},
    };
    for (const Case& c : cases) {
        Notebook knows(2);
        knows.takeDeal(OwnCards{{{Suspect, 1}, {Room, 1}}, backwards});
        for (const SuggestionSeen& seen : c.seen) {
            knows.see(seen);
        }
        for (const auto& [card, mark] : c.marks) {
            EXPECT_EQ(knows.mark(card), mark)
                << c.what << ": kind " << card.kind << " item " << card.item;
        }
    }
    Notebook knows(2);
    EXPECT_EQ(knows.codeOf({Suspect, 1}), 0);  // before the deal
    knows.takeDeal(OwnCards{{}, backwards});
    EXPECT_EQ(knows.codeOf({Suspect, 1}), 21);
    EXPECT_EQ(knows.codeOf({Suspect, 3}), 19);
    EXPECT_EQ(knows.codeOf({Room, 9}), 1);
}

}  // namespace
