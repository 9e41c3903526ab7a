// The suspects' table: what the rest of the game needs of it to tell the
// suspects apart and to give each a turn.
#include "cards/suspects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "board/board.h"
#include "cards/card.h"

namespace {

TEST(Suspects, EachPlaysOnceARoundAndIsToldApartByColourInitialAndSquare) {
    std::set<int> turnOrders;
    std::set<int> colours;
    std::set<char> initials;
    std::set<std::pair<int, int>> starts;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        SCOPED_TRACE("suspect " + std::to_string(suspect));
        const SuspectFacts* facts = suspectFacts(suspect);
        ASSERT_NE(facts, nullptr);
        turnOrders.insert(facts->turnOrder);
        // Bright colours: with a background added, still one attribute byte.
        EXPECT_GE(facts->colour, 8);
        EXPECT_LE(facts->colour, 15);
        colours.insert(facts->colour);
        initials.insert(facts->surname[0]);
        EXPECT_TRUE(inPlayingArea(facts->start.x, facts->start.y));
        starts.insert({facts->start.x, facts->start.y});
        // Every way of naming the suspect ends in the surname that marks the
        // token.
        for (const std::string name : {facts->listingName, facts->menuName, facts->announcedName}) {
            const std::string surname = facts->surname;
            ASSERT_GE(name.size(), surname.size() + 1) << name;
            EXPECT_EQ(name.substr(name.size() - surname.size() - 1), " " + surname) << name;
        }
    }
    EXPECT_EQ(turnOrders, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(initials.size(), 6u);
    EXPECT_EQ(starts.size(), 6u);
}

TEST(Suspects, NoRowOutsideOneToSix) {
    for (int number : {0, 7, -1}) {
        EXPECT_EQ(suspectFacts(number), nullptr) << number;
    }
}

}  // namespace
