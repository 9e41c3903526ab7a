/*
 * Builds and shows the list of the game's events. logLines fits the text to a given size and hands
 * back finished lines; showLog supplies the terminal's size, prints the lines with the prompt
 * beneath, and waits for RETURN. Neither changes the event log.
 */
#include "flow/logscreen.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "console/console.h"
#include "flow/player.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// Where no terminal says its size: the screen the game was made for.
constexpr int kPlainRows = 24;
constexpr int kPlainColumns = 80;

const char* const kPrompt = "        When you are finished, please press [RETURN]";

}  // namespace

std::vector<HistoryLine> logLines(const EventLog& log, int viewer, const Player slots[],
                                  int columns, int rows) {
    const std::vector<GameEvent>& events = log.events();
    std::vector<HistoryLine> lines{{}, {"        The game so far:", kHistoryHeadingAttribute}};
    if (events.empty()) {
        lines.push_back({std::string(kHistoryIndent, ' ') + "nothing yet"});
        lines.emplace_back();
        return lines;
    }
    // The blank line and the heading above, the blank line and the prompt
    // below.
    constexpr int kAround = 4;
    const size_t width = historyWidth(columns);
    const size_t mark = log.lastTurnBegan(viewer);
    const std::string markLine = "        -- your last turn --";
    // Nothing since that turn began: the line comes last, on a row of its own.
    const bool markLast = mark == events.size();
    const auto tell = [&](int room) {
        // The mark line added after the events is paid for here. The clamp to 1 keeps a tiny
        // screen from turning negative room into a huge unsigned count.
        room -= markLast ? 1 : 0;
        return tellEvents(events, viewer, slots, kHistoryIndent, width,
                          static_cast<size_t>(std::max(room, 1)), mark, markLine);
    };
    // The count of events left out needs a row itself, so when some do not fit, the telling is
    // done again one row shorter and the second count is shown: on 24 rows, room for 20 lines
    // becomes 19.
    ToldEvents told = tell(rows - kAround);
    if (told.leftOut > 0) {
        told = tell(rows - kAround - 1);
        lines.push_back({std::string(kHistoryIndent, ' ') + "(" + std::to_string(told.leftOut) +
                         " earlier not shown)"});
    }
    lines.insert(lines.end(), told.lines.begin(), told.lines.end());
    if (markLast) {
        lines.push_back({markLine});
    }
    lines.emplace_back();
    return lines;
}

void showLog(Table& table, const Player& player, const EventLog& log, const Player slots[]) {
    auto only = table.privateTo(player.getSuspect());
    Console& console = table.console();
    const int columns = aidColumns(console);
    const int rows = aidRows(console);
    clearScreen(console);
    writeHistory(console,
                 logLines(log, player.getSuspect(), slots, columns > 0 ? columns : kPlainColumns,
                          rows > 0 ? rows : kPlainRows));
    std::cout << kPrompt;
    // Done just before the wait, so that a line typed ahead does not close the log unread.
    dropTypedAheadLines(table);
    waitForReturn(table, ReturnWait::AfterAnswer, player.getSuspect());
}
