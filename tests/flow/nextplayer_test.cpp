// The turn order: which slot plays next.
#include <gtest/gtest.h>

#include <vector>

#include "flow/player.h"
#include "flow/turnloop.h"
#include "support/slots.h"

namespace {

struct Slots {
    explicit Slots(std::initializer_list<int> playing) { seatPlayers(slots, playing); }
    std::vector<int> order(int turns) {
        std::vector<int> seen;
        for (int i = 0; i < turns; ++i) {
            seen.push_back(nextPlayer(slots, counter));
        }
        return seen;
    }
    Player slots[kSlotCount];
    // nextPlayer takes this by reference and moves it on, so one counter has to serve a whole run
    // of turns.
    int counter = 0;
};

TEST(NextPlayer, FollowsTurnOrderSkippingSlotsOutOfPlay) {
    struct Case {
        std::initializer_list<int> playing;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Fairfax, Bramley, Ashby, Tully, Kendall, Vane.
        {{1, 2, 3, 4, 5, 6}, {5, 1, 6, 3, 4, 2, 5, 1}},
        {{2, 3}, {3, 2, 3, 2}},
        {{4}, {4, 4, 4}},
        {{1, 5}, {5, 1, 5}},
    };
    for (const Case& c : cases) {
        Slots s(c.playing);
        EXPECT_EQ(s.order(static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(NextPlayer, AdvancesTheCounterPastTheSlotAndWraps) {
    Slots s({2});
    EXPECT_EQ(nextPlayer(s.slots, s.counter), 2);
    EXPECT_EQ(s.counter, 0);  // Prof. Vane has turn order 6; 7 wraps to 0
    Slots t({5, 6});
    // The counter holds the turn order looked at first. From 2, slot 6 with turn order 3 is the
    // next in play, and the counter stops one past it, at 4.
    t.counter = 2;
    EXPECT_EQ(nextPlayer(t.slots, t.counter), 6);
    EXPECT_EQ(t.counter, 4);
    // With slot 6 out of play, the search from 4 meets nobody up to 6, wraps round and finds slot
    // 5 at turn order 1, which leaves the counter at 2.
    t.slots[6].setCharacter("P6", 6, false);
    EXPECT_EQ(nextPlayer(t.slots, t.counter), 5);
    EXPECT_EQ(t.counter, 2);
}

}  // namespace
