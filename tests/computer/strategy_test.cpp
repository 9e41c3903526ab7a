// The sharp computer's decisions on small positions made by hand: what it
// knows, where its token stands, what the menu offers.
#include "computer/strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "computer/beliefs.h"
#include "computer/rivals.h"
#include "support/datadir.h"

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

int codeOf(Card card) {
    int code = card.item;
    for (int kind = Suspect; kind < card.kind; ++kind) {
        code += itemCount(kind);
    }
    return code;
}

constexpr int kSelf = 2;  // the seat plays Prof. Vane

// A seat holding `hand` that has been shown each card of `out` in answer to
// a suggestion of its own, named beside cards it holds (so that the answers
// weigh no solution above another).
Notebook knowing(const std::vector<Card>& hand, const std::vector<Card>& out) {
    Notebook knows(kSelf);
    knows.takeDeal(OwnCards{hand, plainSheet()});
    int held[4] = {0, 0, 0, 0};
    for (const Card& card : hand) {
        held[card.kind] = card.item;
    }
    for (const Card& card : out) {
        int named[4] = {0, held[Suspect], held[Weapon], held[Room]};
        named[card.kind] = card.item;
        knows.see({kSelf, named[Suspect], named[Weapon], named[Room], codeOf(card)});
    }
    return knows;
}

// Every card of a kind but `keep` (and any held), as cards.
std::vector<Card> allBut(int kind, std::vector<int> keep) {
    std::vector<Card> cards;
    for (int item = 1; item <= itemCount(kind); ++item) {
        bool kept = false;
        for (int k : keep) {
            kept = kept || k == item;
        }
        if (!kept) {
            cards.push_back({kind, item});
        }
    }
    return cards;
}

std::vector<Card> join(std::vector<std::vector<Card>> parts) {
    std::vector<Card> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class SharpDecides : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DataDir dir;
        loadBoard(board);
    }

    // The seat's answer to `question` with the menu `menu`, its turn played
    // with `seed`.
    static std::string answer(const Notebook& knows, const MenuSeen& menu,
                              Question question = Question::Menu,
                              const Rivals& rivals = Rivals(kSelf), unsigned seed = 1) {
        PlayerSight sight;
        sight.menu = menu;
        Strategy strategy(Style::Sharp);
        strategy.startTurn(seed);
        strategy.menuShown(menu);
        const PlayerView view{knows, sight, board, rivals};
        std::string line = strategy.answer({Question::Menu, kSelf}, view);
        if (question == Question::Menu) {
            return line;
        }
        // The suggestion or accusation that follows its choice: the three
        // codes.
        line += strategy.answer({Question::SuspectCode, kSelf}, view);
        line += strategy.answer({Question::WeaponCode, kSelf}, view);
        line += strategy.answer({Question::RoomCode, kSelf}, view);
        return line;
    }

    static MenuSeen inRoom(int room, bool roll, bool passage, bool suggest) {
        return MenuSeen{suspectSquare(room, kSelf), roll, passage, suggest};
    }

    static Board board;
};

Board SharpDecides::board;

// Held: Vane (its own suspect), Bramley, Sabre, Nursery.
const std::vector<Card> kHand = {{Suspect, 1}, {Suspect, kSelf}, {Weapon, 1}, {Room, 3}};

TEST_F(SharpDecides, TheSuggestionNamesWhatIsInDoubtBesideCardsThatCannotDisprove) {
    // Suspects and rooms settled (Fairfax, Gallery); weapons 4 and 5 in doubt.
    const Notebook knows = knowing(kHand, join({allBut(Suspect, {1, 2, 5}),
                                                {{Weapon, 2}, {Weapon, 3}, {Weapon, 6}},
                                                allBut(Room, {3, 7})}));
    ASSERT_EQ(knows.candidates(Weapon), (std::vector<int>{4, 5}));
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // In the Drawing Room, whose card has been shown: it may still show
        // it, but a weapon in doubt is all there is to learn.
        const std::string line = answer(knows, inRoom(1, false, false, true), Question::SuspectCode,
                                        Rivals(kSelf), seed);
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(line[0], 'S');
        EXPECT_TRUE(line[1] == '1' || line[1] == '2' || line[1] == '5') << line;
        EXPECT_TRUE(line[2] == '4' || line[2] == '5') << line;
        EXPECT_EQ(line[3], '1');
    }
}

TEST_F(SharpDecides, AloneItSettlesTheRoomItStandsInAndInARaceItTriesForMore) {
    // Two candidates of each kind: Kendall or Ashby, the Cord or the Fire
    // Iron, the Game Room or the Gallery. In the Game Room, alone, it names
    // the cards it holds beside the room, whose card only a visit can show;
    // with a rival in play it names a weapon in doubt too, for the chance
    // that nothing disproves the suggestion and more is settled at once.
    const Notebook knows = knowing(
        kHand,
        join({allBut(Suspect, {1, 2, 4, 6}), allBut(Weapon, {1, 4, 5}), allBut(Room, {3, 5, 7})}));
    Rivals rival(kSelf);
    rival.see({4, 3, 2, 8, 9});
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string alone = answer(knows, inRoom(5, false, false, true),
                                         Question::SuspectCode, Rivals(kSelf), seed);
        ASSERT_EQ(alone.size(), 4u);
        EXPECT_TRUE(alone[1] == '1' || alone[1] == '0' + kSelf) << alone;
        EXPECT_EQ(alone[2], '1') << alone;
        const std::string racing =
            answer(knows, inRoom(5, false, false, true), Question::SuspectCode, rival, seed);
        ASSERT_EQ(racing.size(), 4u);
        EXPECT_TRUE(racing[2] == '4' || racing[2] == '5') << racing;
    }
}

TEST_F(SharpDecides, NamesItsOwnSuspectToKeepASuggestionWhereTheRoomHasMoreToTell) {
    // Suspects settled; four weapons and most rooms in doubt, the Loft
    // among them. Naming Vane keeps its token in the Loft with a
    // suggestion in hand; naming Bramley, as good a filler, does not.
    const Notebook knows =
        knowing(kHand, join({allBut(Suspect, {1, 2, 5}), {{Weapon, 2}}, {{Room, 1}}}));
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string line = answer(knows, inRoom(6, false, false, true), Question::SuspectCode,
                                        Rivals(kSelf), seed);
        ASSERT_EQ(line.size(), 4u);
        EXPECT_EQ(line[1], '0' + kSelf) << line;
        EXPECT_EQ(line[3], '6');
    }
}

TEST_F(SharpDecides, ASureSuggestionNowAgainstARoll) {
    struct Case {
        const char* what;
        std::vector<Card> out;
        MenuSeen menu;
        char choice;
    };
    const std::vector<Case> cases = {
        // Brought to the Attic by a suggestion, the Attic's card in doubt:
        // a suggestion for sure beats the chance of a room by die.
        {"its room in doubt", join({allBut(Suspect, {1, 2, 5}), allBut(Weapon, {1, 4})}),
         inRoom(4, true, true, true), 'S'},
        // Everything but the rooms settled, the Attic's card shown: nothing
        // to learn here, so it goes.
        {"its room shown", join({allBut(Suspect, {1, 2, 5}), allBut(Weapon, {1, 4}), {{Room, 4}}}),
         inRoom(4, true, false, true), 'R'},
        // In the corridor there is only the die.
        {"in the corridor", {}, MenuSeen{startingSquare(kSelf), true, false, false}, 'R'},
    };
    for (const Case& c : cases) {
        const Notebook knows = knowing(kHand, c.out);
        EXPECT_EQ(answer(knows, c.menu), std::string(1, c.choice)) << c.what;
    }
}

TEST_F(SharpDecides, ThePassageWhenTheRoomAcrossIsWorthASuggestion) {
    // In the Drawing Room (its passage leads to the Parlor), no suggestion
    // in hand; only rooms in doubt, with the suspect and weapon settled.
    const std::vector<Card> settled = join({allBut(Suspect, {1, 2, 5}), allBut(Weapon, {1, 4})});
    struct Case {
        const char* what;
        std::vector<int> roomsInDoubt;
        char choice;
    };
    const std::vector<Case> cases = {
        {"the Parlor in doubt", {3, 9, 2}, 'P'},
        // The Parlor's card shown: a suggestion there would teach nothing.
        {"the Parlor shown", {3, 5, 2}, 'R'},
    };
    for (const Case& c : cases) {
        const Notebook knows = knowing(kHand, join({settled, allBut(Room, c.roomsInDoubt)}));
        EXPECT_EQ(answer(knows, inRoom(1, true, true, false)), std::string(1, c.choice)) << c.what;
    }
}

// A rival on Mrs. Kendall with eight answers shown to it, and a suggestion
// that could not be disproven naming the weapon and room this seat knows
// are the solution's: about a card from sure.
Rivals closeRival() {
    Rivals rivals(kSelf);
    for (int i = 0; i < 8; ++i) {
        rivals.see({4, 1 + i % 6, 2, 8, 10});
    }
    rivals.see({4, 3, 4, 7, 0});
    return rivals;
}

TEST_F(SharpDecides, GuessesOnlyAtTheEndOfATurnAndOnlyAgainstARivalAboutToWin) {
    // Two solutions left: Mr. Tully or Miss Fairfax, with the Cord in the
    // Gallery.
    const Notebook knows = knowing(
        kHand, join({{{Suspect, 4}, {Suspect, 6}}, allBut(Weapon, {1, 4}), allBut(Room, {3, 7})}));
    ASSERT_EQ(knows.solutionsLeft(), 2);
    Rivals far(kSelf);
    far.see({4, 3, 2, 8, 9});
    struct Case {
        const char* what;
        Rivals rivals;
        MenuSeen menu;
        char choice;
    };
    const MenuSeen endOfTurn{startingSquare(kSelf), false, false, false};
    const std::vector<Case> cases = {
        {"alone", Rivals(kSelf), endOfTurn, 'E'},
        {"a rival who has only started", far, endOfTurn, 'E'},
        {"a rival one kind from sure", closeRival(), endOfTurn, 'A'},
        // The same race, with a roll still to come: it plays the turn
        // first.
        {"with a roll to come", closeRival(), MenuSeen{startingSquare(kSelf), true, false, false},
         'R'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(knows, c.menu, Question::Menu, c.rivals), std::string(1, c.choice))
            << c.what;
    }
    // The guess names one of the solutions left.
    const std::string line = answer(knows, endOfTurn, Question::SuspectCode, closeRival());
    EXPECT_TRUE(line == "A347" || line == "A547") << line;
}

TEST_F(SharpDecides, AGuessNamesTheSolutionItsAnswersMadeLikelier) {
    // Tully or Fairfax, with the Cord in the Gallery. Six times a suggestion
    // of Tully beside the Sabre (held) in the Attic (shown before) showed
    // the Attic again: had Tully been out, one start in three would have
    // shown him instead.
    Notebook knows = knowing(
        kHand, join({{{Suspect, 4}, {Suspect, 6}}, allBut(Weapon, {1, 4}), allBut(Room, {3, 7})}));
    for (int i = 0; i < 6; ++i) {
        knows.see({kSelf, 3, 1, 4, codeOf({Room, 4})});
    }
    const Beliefs beliefs(knows);
    EXPECT_GT(beliefs.chance(3, 4, 7), 0.9);
    EXPECT_NEAR(beliefs.chance(3, 4, 7) + beliefs.chance(5, 4, 7), 1.0, 1e-9);
    const std::string line = answer(knows, MenuSeen{startingSquare(kSelf), false, false, false},
                                    Question::SuspectCode, closeRival());
    EXPECT_EQ(line, "A347");
}

TEST_F(SharpDecides, AGuessHeedsWhatAnotherPlayersSuggestionCouldNotDisprove) {
    // Tully or Fairfax, with the Cord in the Gallery. Another player's
    // suggestion of one of them with the Cord in the Gallery that nothing
    // disproved puts that suspect in the solution or in that player's hand:
    // the likelier solution. One that was disproven leaves that suspect out.
    struct Case {
        SuggestionSeen seen;
        const char* guess;
    };
    const std::vector<Case> cases = {
        {{4, 5, 4, 7, 0}, "A547"},
        {{4, 3, 4, 7, 0}, "A347"},
        {{6, 5, 4, 7, 0}, "A547"},
        {{4, 5, 4, 7, 12}, "A347"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guess);
        Notebook knows = knowing(
            kHand,
            join({{{Suspect, 4}, {Suspect, 6}}, allBut(Weapon, {1, 4}), allBut(Room, {3, 7})}));
        knows.see(c.seen);
        if (c.seen.code == 0) {
            // A guess, not a certainty.
            ASSERT_EQ(knows.solutionsLeft(), 2);
            const Beliefs beliefs(knows);
            const int named = c.seen.suspect;
            const int other = named == 3 ? 5 : 3;
            EXPECT_GT(beliefs.chance(named, 4, 7), 2 * beliefs.chance(other, 4, 7));
        }
        EXPECT_EQ(answer(knows, MenuSeen{startingSquare(kSelf), false, false, false},
                         Question::SuspectCode, closeRival()),
                  c.guess);
    }
}

TEST(Race, GuessWhenTheRivalsAreLikelyFirst) {
    struct Case {
        const char* what;
        int solutions;
        double mine;
        std::vector<double> theirs;
        bool guess;
    };
    const std::vector<Case> cases = {
        {"sure already", 1, 0, {1}, false},
        {"alone", 2, 1, {}, false},
        {"no rival near", 2, 1, {9}, false},
        {"two left, a rival one card away", 2, 1, {1}, true},
        {"nine left, a rival one card away", 9, 4, {1}, true},
        // Far ahead of a rival three cards away: it waits to be sure.
        {"one card left against three", 2, 1, {3}, false},
        {"many left against a rival two away", 24, 8, {2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raceNow(c.solutions, c.mine, c.theirs), c.guess) << c.what;
    }
}

TEST(Race, ChancesFallWithTheCardsLeftAndTheRivals) {
    EXPECT_DOUBLE_EQ(chanceSureWithin(0, 0), 1.0);
    EXPECT_GT(chanceSureWithin(1, 1), chanceSureWithin(2, 1));
    EXPECT_GT(chanceSureWithin(4, 8), chanceSureWithin(4, 4));
    EXPECT_GT(chanceFirst(1, {4}), chanceFirst(4, {4}));
    EXPECT_GT(chanceFirst(3, {4}), chanceFirst(3, {4, 4}));
    EXPECT_DOUBLE_EQ(chanceFirst(0, {1}), 1.0);
}

TEST(Rivals, ARivalIsNearerForEachAnswerAndFarBeforeItsFirstSuggestion) {
    const Notebook knows = knowing(kHand, {});
    Rivals rivals(kSelf);
    EXPECT_GT(rivals.needs(4, knows), 100);
    rivals.see({4, 3, 2, 8, 9});
    const double one = rivals.needs(4, knows);
    rivals.see({4, 5, 2, 8, 11});
    EXPECT_LT(rivals.needs(4, knows), one);
    // Its own suggestions are no rival's; one out of play is none.
    rivals.see({kSelf, 3, 2, 8, 0});
    EXPECT_GT(rivals.needs(kSelf, knows), 100);
    EXPECT_EQ(rivals.inPlay(knows).size(), 1u);
    rivals.out(4);
    EXPECT_TRUE(rivals.inPlay(knows).empty());
}

}  // namespace
