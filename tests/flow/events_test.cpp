/*
 * Checks the log of game events in two ways: which events a player is handed when a turn begins,
 * and the sentence each event becomes for a given viewer. The helpers build events that go either
 * into a log, which hands them out by player number, or straight to the wording function, which
 * also needs the viewer and the player slots.
 */
#include "flow/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/player.h"
#include "support/slots.h"

namespace {

constexpr int kTully = 3;
constexpr int kAshby = 6;
constexpr int kAttic = 4;
constexpr int kDrawingRoom = 1;

GameEvent brought(int by, int suspect, int room) {
    GameEvent event;
    event.kind = GameEvent::Brought;
    event.by = by;
    event.suspect = suspect;
    event.room = room;
    return event;
}

// The kind is left at its default, and the expected "P3 walked" below rests on that default.
GameEvent walked(int by) {
    GameEvent event;
    event.by = by;
    return event;
}

}  // namespace

// Each turnBegins call moves that player's mark to the end of the log, so the order of calls
// matters. Ashby's first call leaves the mark after one event; two more are added, so the next
// call returns two.
TEST(EventLog, EachTurnGetsWhatHappenedSinceThatPlayersLastTurn) {
    EventLog log;
    log.add(walked(kTully));
    EXPECT_EQ(log.turnBegins(kAshby).size(), 1U) << "a first turn gets everything so far";
    log.add(brought(kAshby, kTully, kAttic));
    const std::vector<GameEvent> since = log.turnBegins(kTully);
    ASSERT_EQ(since.size(), 2U) << "Tully's first turn: both events";
    EXPECT_EQ(since[1].kind, GameEvent::Brought);
    EXPECT_TRUE(log.turnBegins(kTully).empty()) << "nothing new since Tully's turn";
    log.add(walked(kTully));
    ASSERT_EQ(log.turnBegins(kAshby).size(), 2U) << "Ashby's mark is apart from Tully's";
    EXPECT_EQ(log.turnBegins(kTully).size(), 1U);
    // Numbers 0 and 7 get an empty list even though the log holds three events.
    EXPECT_TRUE(log.turnBegins(0).empty());
    EXPECT_TRUE(log.turnBegins(7).empty());
    EXPECT_EQ(log.events().size(), 3U) << "a turn's beginning takes nothing out of the log";
}

TEST(EventLog, EventsInWords) {
    Player slots[kSlotCount];
    seatPlayers(slots, {kTully, kAshby});
    GameEvent suggested;
    suggested.kind = GameEvent::Suggested;
    suggested.by = kAshby;
    suggested.suspect = kTully;
    suggested.weapon = 1;
    suggested.room = kAttic;
    GameEvent disproved = suggested;
    disproved.disproved = true;
    GameEvent entered = walked(kTully);
    entered.kind = GameEvent::Entered;
    entered.room = kDrawingRoom;
    // Copied from the suggestion that was not disproved, so only the kind and the verdict differ.
    GameEvent won = suggested;
    won.kind = GameEvent::Accused;
    won.right = true;
    GameEvent lost = won;
    lost.right = false;
    const struct {
        GameEvent event;
        int viewer;
        std::string said;
    } cases[] = {
        {brought(kAshby, kTully, kAttic), kTully,
         "P6's suggestion brought you (Mr. Tully) to the Attic"},
        {brought(kAshby, kTully, kAttic), kAshby, "P6's suggestion brought Mr. Tully to the Attic"},
        {brought(kTully, 1, kAttic), kTully, "P3's suggestion brought Col. Bramley to the Attic"},
        {suggested, kTully, "P6 suggested Mr. Tully with the Sabre in the Attic: not disproved"},
        {disproved, kTully, "P6 suggested Mr. Tully with the Sabre in the Attic: disproved"},
        {walked(kTully), kAshby, "P3 walked"},
        {entered, kAshby, "P3 went to the Drawing Room"},
        {won, kTully, "P6 accused Mr. Tully with the Sabre in the Attic: right, and won"},
        {lost, kTully, "P6 accused Mr. Tully with the Sabre in the Attic: wrong, out of the game"},
    };
    // The viewer changes the wording only when that viewer is the suspect brought: Tully reads
    // "you (Mr. Tully)", Ashby just the name.
    for (const auto& c : cases) {
        EXPECT_EQ(describeEvent(c.event, c.viewer, slots), c.said);
    }
}
