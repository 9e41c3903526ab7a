/*
 * Turns game events into coloured lines of text and prints them. tellEvents wraps and collects
 * events from the newest back, then puts them in reading order; sinceLines sets a heading over its
 * result, and writeHistory prints finished lines without fitting them to the screen.
 */
#include "flow/history.h"

#include <algorithm>
#include <iostream>

#include "console/console.h"
#include "flow/wrapping.h"

size_t historyWidth(int columns) {
    constexpr size_t kNarrowest = 20;
    // Both clamps come before the subtraction, which is unsigned and would wrap: 80 columns give
    // 79 - 13 = 66, and 10 columns give 33 - 13 = 20.
    return std::max(static_cast<size_t>(std::max(columns - 1, 0)), kHistoryIndent + kNarrowest) -
           kHistoryIndent;
}

void writeHistory(Console& console, const std::vector<HistoryLine>& lines) {
    for (const HistoryLine& line : lines) {
        setTextAttribute(console, line.attribute);
        std::cout << line.text;
        setTextAttribute(console, 7);
        std::cout << '\n';
    }
}

ToldEvents tellEvents(const std::vector<GameEvent>& events, int viewer, const Player slots[],
                      size_t indent, size_t width, size_t rows, size_t mark,
                      const std::string& markLine) {
    // Each event's lines, the newest first, until the rows are full.
    std::vector<std::vector<HistoryLine>> told;
    size_t used = 0;
    size_t i = events.size();
    while (i > 0) {
        const GameEvent& event = events[i - 1];
        const bool mine = event.kind == GameEvent::Brought && event.suspect == viewer;
        std::vector<HistoryLine> said;
        if (i - 1 == mark) {
            said.push_back({markLine, 7});
        }
        for (std::string& line : wrapped(describeEvent(event, viewer, slots), width)) {
            said.push_back({std::string(indent, ' ') + line, mine ? kHistoryNoticeAttribute : 7});
        }
        // An event goes in whole or not at all, its mark line counted with it. If the newest alone
        // is too tall, nothing is told and every event counts as left out.
        if (used + said.size() > rows) {
            break;
        }
        used += said.size();
        told.push_back(std::move(said));
        --i;
    }
    ToldEvents result;
    // The loop stopped with events 0 to i - 1 untold, so i is their number.
    result.leftOut = i;
    for (auto it = told.rbegin(); it != told.rend(); ++it) {
        result.lines.insert(result.lines.end(), it->begin(), it->end());
    }
    return result;
}

std::vector<HistoryLine> sinceLines(const std::vector<GameEvent>& since, int viewer,
                                    const Player slots[], int columns, int rows, bool logKey) {
    if (since.empty()) {
        return {};
    }
    ToldEvents told = tellEvents(since, viewer, slots, kHistoryIndent, historyWidth(columns),
                                 static_cast<size_t>(std::max(rows, 0)));
    std::string heading = "        Since your last turn:";
    if (told.leftOut > 0) {
        heading += " (" + std::to_string(told.leftOut) + " earlier" + (logKey ? ": [L]og)" : ")");
    }
    std::vector<HistoryLine> lines{{heading, kHistoryHeadingAttribute}};
    lines.insert(lines.end(), told.lines.begin(), told.lines.end());
    return lines;
}
