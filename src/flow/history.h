#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "flow/events.h"

class Console;
class Player;

// A line of past events as written: its text, in one attribute.
struct HistoryLine {
    std::string text;
    int attribute = 7;
};

// The attributes the history is written in: headings, and an event that
// moved the reader's own token.
constexpr int kHistoryHeadingAttribute = 15;
constexpr int kHistoryNoticeAttribute = 14;

constexpr size_t kNoMark = static_cast<size_t>(-1);

// Events are told indented as the menu's options.
constexpr size_t kHistoryIndent = 13;
// The width an event's words have after the indent on a screen `columns`
// wide: the last column left alone, so that no line ends at the edge, and
// never narrower than a few words.
size_t historyWidth(int columns);

// Writes the lines, each in its attribute, the rest of the row in 7.
void writeHistory(Console& console, const std::vector<HistoryLine>& lines);

// Events in words for the player of `viewer`'s suspect, oldest first, as
// lines of at most `width` characters after `indent` blanks: whole events,
// the newest kept, as many as `rows` lines hold. With `mark` below
// events.size(), the line `markLine`, as it is, stands before events[mark]
// and is told with it.
struct ToldEvents {
    std::vector<HistoryLine> lines;
    size_t leftOut = 0;  // the earlier events that did not fit
};
ToldEvents tellEvents(const std::vector<GameEvent>& events, int viewer, const Player slots[],
                      size_t indent, size_t width, size_t rows, size_t mark = kNoMark,
                      const std::string& markLine = {});

// What happened since the last turn of `viewer`, for a screen `columns` wide
// that has no panel: a heading, with how many earlier events are left out
// ("(3 earlier: [L]og)", naming the log's key where `logKey`), then at most
// `rows` lines of the newest events. None when nothing happened.
std::vector<HistoryLine> sinceLines(const std::vector<GameEvent>& since, int viewer,
                                    const Player slots[], int columns, int rows, bool logKey);
