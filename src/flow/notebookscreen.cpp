/*
 * Prints a player's notebook to standard output as a table with one column per kind of card.
 * Output goes row by row, so each row visits all the kinds in turn and writes a name and its mark
 * for each. One padding helper keeps the cells aligned, and the notebook itself is only read.
 */
#include "flow/notebookscreen.h"

#include <iostream>
#include <string>

#include "cards/card.h"
#include "computer/notebook.h"

namespace {

constexpr size_t kNameColumns = 14;
constexpr size_t kMarkColumns = 10;
constexpr const char* kKindHeadings[] = {"", "Suspects", "Weapons", "Rooms"};

std::string markText(const Notebook& notebook, Card card) {
    switch (notebook.mark(card)) {
        case Notebook::Mark::Held:
            return "hand";
        case Notebook::Mark::Shown:
            return "shown " + std::to_string(notebook.codeOf(card));
        case Notebook::Mark::Solution:
            return "solution";
        case Notebook::Mark::RuledOut:
            return "out";
        default:
            return "?";
    }
}

// Pads every column but the last, which ends the row.
void writeColumn(std::string text, size_t width, bool last) {
    // Text that already fills the width is neither cut nor followed by a space, so names must stay
    // under 14 characters and marks under 10 ("shown 13" is 8).
    if (!last && text.size() < width) {
        text.resize(width, ' ');
    }
    std::cout << text;
}

}  // namespace

void listNotebook(const Notebook& notebook) {
    std::cout << "        ";
    for (int kind = Suspect; kind <= Room; ++kind) {
        writeColumn(kKindHeadings[kind], kNameColumns + kMarkColumns, kind == Room);
    }
    std::cout << '\n';
    for (int row = 1; row <= kRoomCount; ++row) {
        std::cout << "        ";
        for (int kind = Suspect; kind <= Room; ++kind) {
            const bool last = kind == Room;
            // A kind that has run out of cards still fills its 24 columns, or the kinds after it
            // would slide left from their headings.
            if (row > itemCount(kind)) {
                writeColumn("", kNameColumns + kMarkColumns, last);
                continue;
            }
            writeColumn(listingName(kind, row), kNameColumns, false);
            writeColumn(markText(notebook, {kind, row}), kMarkColumns, last);
        }
        std::cout << '\n';
    }
    std::cout
        << "\n        shown 13: shown you by code number 13    out: ruled out    ?: possible\n";
}
