/*
 * Builds the text shown beside the board during a turn. setTurnPanel gathers what depends on the
 * table (screen width, whether the player is a person, whether their notebook may be shown) and
 * hands it to turnPanel, which lays out the lines from its arguments alone. Fixed lines go in
 * first and the recent events take the rows left over. The panel holds finished text, so it has to
 * be built again when the turn or the notebook changes.
 */
#include "flow/panel.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "cards/card.h"
#include "computer/notebook.h"
#include "computer/personnotebooks.h"
#include "computer/players.h"
#include "console/console.h"
#include "flow/history.h"
#include "flow/player.h"
#include "flow/privatescreens.h"
#include "flow/wrapping.h"
#include "table/table.h"

namespace {

std::string fitted(std::string text, size_t width) {
    if (text.size() > width) {
        text.resize(width);
    }
    return text;
}

// Exactly `width` characters: longer text is cut, shorter text is filled with spaces.
std::string padded(std::string text, size_t width) {
    text = fitted(std::move(text), width);
    text.resize(width, ' ');
    return text;
}

PanelLine textLine(std::string text, int attribute = 7) {
    return PanelLine{PanelPiece{std::move(text), attribute}};
}

// What is still possible of each kind: the card itself where one is left,
// else how many.
std::string stillPossible(const Notebook& notebook) {
    static constexpr const char* kPlurals[] = {"", "suspects", "weapons", "rooms"};
    std::string text = "Left:";
    for (int kind = Suspect; kind <= Room; ++kind) {
        const std::vector<int> left = notebook.candidates(kind);
        text += kind == Suspect ? " " : ", ";
        // Only a count of exactly one gives a name. With two suspects, four weapons and nine rooms
        // left the text is "Left: 2 suspects, 4 weapons, 9 rooms".
        text += left.size() == 1 ? std::string(listingName(kind, left.front()))
                                 : std::to_string(left.size()) + " " + kPlurals[kind];
    }
    return text;
}

}  // namespace

SidePanel turnPanel(int columns, int current, bool person, const std::vector<GameEvent>& since,
                    const Player slots[], const Notebook* notebook, int seat) {
    // This has to come before the width is worked out: on a narrow screen the subtraction could go
    // below zero, and the cast would turn that into a huge width.
    if (columns < kPanelScreenColumns) {
        return {};
    }
    const auto width =
        static_cast<size_t>(std::min(columns - kBoardWidth - kPanelGap, kPanelMostColumns));
    constexpr size_t kSuspectColumns = 13;
    SidePanel panel;
    for (int suspect = 1; suspect <= kSuspectCount; ++suspect) {
        std::string name = "nobody";
        // Slot 0 is passed over because it holds the solution, not a player.
        for (int s = 1; s < kSlotCount; ++s) {
            // A slot nobody registered is out of play under the game's
            // placeholder name; a player out after a wrong accusation keeps
            // their own.
            const bool unplayed = !slots[s].isInPlay() && slots[s].getName() == "Computer";
            if (slots[s].getSuspect() == suspect && !unplayed) {
                name = slots[s].getName();
            }
        }
        const std::string text = padded(listingName(Suspect, suspect), kSuspectColumns) + name;
        panel.push_back({PanelPiece{"", 7, suspect}, PanelPiece{" " + fitted(text, width - 3), 7}});
    }
    const size_t half = width / 2;
    // Weapons go two to a row. The first name is padded so that the second glyph starts in the
    // same place on each row: at width 44, `half` is 22 and the name fills 20. An odd last weapon
    // has its row to itself.
    for (int weapon = 1; weapon <= kWeaponCount; weapon += 2) {
        PanelLine line{PanelPiece{"", 7, 0, weapon},
                       PanelPiece{" " + padded(listingName(Weapon, weapon), half - 2), 7}};
        if (weapon + 1 <= kWeaponCount) {
            line.push_back(PanelPiece{"", 7, 0, weapon + 1});
            line.push_back(PanelPiece{" " + fitted(listingName(Weapon, weapon + 1), half - 2), 7});
        }
        panel.push_back(line);
    }
    if (!person) {
        return panel;
    }
    panel.push_back(textLine(fitted(std::string("You: ") + listingName(Suspect, current), width),
                             kHistoryHeadingAttribute));
    if (notebook != nullptr) {
        std::vector<std::string> lines = wrapped(stillPossible(*notebook), width);
        // Works both ways: a short text gets an empty row, and a longer one loses what goes past
        // the last row.
        lines.resize(kNotebookRows);
        for (std::string& line : lines) {
            PanelPiece piece{std::move(line)};
            piece.onlySeat = seat;
            panel.push_back({piece});
        }
    }
    panel.push_back({});
    panel.push_back(textLine("Since your last turn:", kHistoryHeadingAttribute));

    // Whole events, the oldest left out first, as many as the rows hold.
    const size_t room = static_cast<size_t>(kBoardRows - 1) - panel.size();
    const ToldEvents told = tellEvents(since, current, slots, 0, width, room);
    if (since.empty()) {
        panel.push_back(textLine("nothing"));
    }
    for (const HistoryLine& line : told.lines) {
        panel.push_back(textLine(line.text, line.attribute));
    }
    return panel;
}

void setTurnPanel(Board& board, Table& table, const Player& current, const Player slots[],
                  const std::vector<GameEvent>& since) {
    const int who = current.getSuspect();
    const bool person = !isComputerPlayer(table, who);
    // A null notebook makes turnPanel leave out the "Left:" rows altogether, which is what happens
    // when others can see the screen.
    const Notebook* own =
        person && seenAlone(table, current, slots) ? notebookOf(table, who) : nullptr;
    board.setSidePanel(turnPanel(aidColumns(table.console()), who, person, since, slots, own,
                                 table.seating().seatOf(who)));
}
