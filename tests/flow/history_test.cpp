/*
 * Checks how the events of a game become coloured text lines for one reader: sinceLines gives the
 * short list since that reader's last turn, logLines the log as a whole. Small builders make the
 * events, the tests pass them in with a width of 80 columns and a row limit, and plain reduces the
 * result to pairs of text and attribute that are compared with a table of cases. Both tests seat
 * Tully and Ashby and share the expected strings.
 */
#include "flow/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/events.h"
#include "flow/logscreen.h"
#include "flow/player.h"
#include "support/slots.h"

namespace {

// Tully's and Ashby's numbers serve both as the player in by and as the token in suspect; rooms
// have a numbering of their own.
constexpr int kTully = 3;
constexpr int kAshby = 6;
constexpr int kAttic = 4;
constexpr int kDrawingRoom = 1;

// Leaves kind at its default, which the expected lines show as a walk.
GameEvent walked(int by) {
    GameEvent event;
    event.by = by;
    return event;
}

GameEvent brought(int by, int suspect, int room) {
    GameEvent event;
    event.kind = GameEvent::Brought;
    event.by = by;
    event.suspect = suspect;
    event.room = room;
    return event;
}

// Too long for one line at 80 columns.
GameEvent suggested() {
    // Nothing here says that anybody disproved the suggestion, hence the "not disproved" in the
    // expected text.
    GameEvent event;
    event.kind = GameEvent::Suggested;
    event.by = kAshby;
    event.suspect = kTully;
    event.weapon = 1;
    event.room = kDrawingRoom;
    return event;
}

using Lines = std::vector<std::pair<std::string, int>>;

// Keeps the attribute beside the text, so that a line in the wrong colour fails a case just as
// wrong words do.
Lines plain(const std::vector<HistoryLine>& lines) {
    Lines out;
    for (const HistoryLine& line : lines) {
        out.emplace_back(line.text, line.attribute);
    }
    return out;
}

const std::string kWalkedAshby = "             P6 walked";
// The first row is 75 characters long; the 10 of " disproved" would make it 85, past the 80
// columns, so the word moves to a second row, indented two spaces further.
const std::string kSuggested1 =
    "             P6 suggested Mr. Tully with the Sabre in the Drawing Room: not";
const std::string kSuggested2 = "               disproved";
const std::string kBroughtYou = "             P6's suggestion brought you (Mr. Tully) to the Attic";
const std::string kWalkedTully = "             P3 walked";

}  // namespace

// Whole events, the newest kept, as many as the rows hold; the heading
// counts the rest, naming the log's key where it is offered. The notice of
// the reader's own token is yellow.
TEST(SinceLines, TheNewestWholeEventsUnderAHeadingThatCountsTheRest) {
    Player slots[kSlotCount];
    seatPlayers(slots, {kTully, kAshby});
    const std::vector<GameEvent> since = {walked(kAshby), suggested(),
                                          brought(kAshby, kTully, kAttic), walked(kTully)};
    const std::string heading = "        Since your last turn:";
    const struct {
        const char* what;
        // Rows for events alone, the heading not counted: the four events take 1 + 2 + 1 + 1 = 5.
        // With 3, the newest two use 2, and the suggestion's 2 rows do not fit in the 1 left, so
        // that row stays unused.
        int rows;
        bool logKey;
        Lines lines;
    } cases[] = {
        {"room for all",
         5,
         true,
         {{heading, 15},
          {kWalkedAshby, 7},
          {kSuggested1, 7},
          {kSuggested2, 7},
          {kBroughtYou, 14},
          {kWalkedTully, 7}}},
        {"one row short",
         4,
         true,
         {{heading + " (1 earlier: [L]og)", 15},
          {kSuggested1, 7},
          {kSuggested2, 7},
          {kBroughtYou, 14},
          {kWalkedTully, 7}}},
        {"no half event",
         3,
         true,
         {{heading + " (2 earlier: [L]og)", 15}, {kBroughtYou, 14}, {kWalkedTully, 7}}},
        {"no log key",
         3,
         false,
         {{heading + " (2 earlier)", 15}, {kBroughtYou, 14}, {kWalkedTully, 7}}},
        {"no room at all", -2, true, {{heading + " (4 earlier: [L]og)", 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plain(sinceLines(since, kTully, slots, 80, c.rows, c.logKey)), c.lines);
    }
    // With no events even the heading is left out, unlike the case of -2 rows, where it stays and
    // counts all four.
    EXPECT_TRUE(sinceLines({}, kTully, slots, 80, 10, true).empty()) << "nothing happened";
    // Another reader is told of Tully's token in plain colours.
    const std::vector<HistoryLine> ashbys =
        sinceLines({brought(kAshby, kTully, kAttic)}, kAshby, slots, 80, 10, true);
    // Must stop the test on any other size, since the next check indexes the second entry, the one
    // after the heading.
    ASSERT_EQ(ashbys.size(), 2U);
    EXPECT_EQ(ashbys[1].attribute, 7);
}

// Ashby walks, Tully's first turn: Tully walks, Ashby brings Tully to the
// Attic; Tully's second turn: Tully goes into the Drawing Room. Every case
// leaves a row for the prompt under its lines.
TEST(LogLines, EveryEventSoFarWithWhereTheReadersLastTurnBegan) {
    Player slots[kSlotCount];
    seatPlayers(slots, {kTully, kAshby});
    EventLog log;
    log.add(walked(kAshby));
    log.turnBegins(kTully);
    log.add(walked(kTully));
    log.add(brought(kAshby, kTully, kAttic));
    // The mark stands where the turn before the newest one began, so after this second call it
    // belongs at the place of the first, between Ashby's walk and Tully's.
    log.turnBegins(kTully);
    GameEvent entered = walked(kTully);
    entered.kind = GameEvent::Entered;
    entered.room = kDrawingRoom;
    log.add(entered);

    EventLog quiet;  // Tully's last turn began after the only event
    quiet.add(walked(kAshby));
    quiet.turnBegins(kTully);
    quiet.turnBegins(kTully);

    const std::string enteredTully = "             P3 went to the Drawing Room";
    const std::string mark = "        -- your last turn --";
    const std::pair<std::string, int> blank{"", 7};
    const std::pair<std::string, int> heading{"        The game so far:", 15};
    const struct {
        const char* what;
        // A reference bound in a braced initializer keeps a temporary alive, so the EventLog() of
        // the last case lasts as long as cases does.
        const EventLog& log;
        int viewer;
        int rows;
        Lines lines;
    } cases[] = {
        {"all of it",
         log,
         kTully,
         24,
         {blank,
          heading,
          {kWalkedAshby, 7},
          {mark, 7},
          {kWalkedTully, 7},
          {kBroughtYou, 14},
          {enteredTully, 7},
          blank}},
        {"exactly the rows",
         log,
         kTully,
         9,
         {blank,
          heading,
          {kWalkedAshby, 7},
          {mark, 7},
          {kWalkedTully, 7},
          {kBroughtYou, 14},
          {enteredTully, 7},
          blank}},
        {"the newest that fit, whole, the mark with its event",
         log,
         kTully,
         7,
         {blank,
          heading,
          {"             (2 earlier not shown)", 7},
          {kBroughtYou, 14},
          {enteredTully, 7},
          blank}},
        {"a reader without a turn before: no mark",
         log,
         kAshby,
         24,
         {blank,
          heading,
          {kWalkedAshby, 7},
          {kWalkedTully, 7},
          {"             P6's suggestion brought Mr. Tully to the Attic", 7},
          {enteredTully, 7},
          blank}},
        {"nothing since the last turn began",
         quiet,
         kTully,
         24,
         {blank, heading, {kWalkedAshby, 7}, {mark, 7}, blank}},
        {"nothing at all",
         EventLog(),
         kTully,
         24,
         {blank, heading, {"             nothing yet", 7}, blank}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines lines = plain(logLines(c.log, c.viewer, slots, 80, c.rows));
        EXPECT_EQ(lines, c.lines);
        EXPECT_LE(lines.size() + 1, static_cast<size_t>(c.rows));
    }
}
