#pragma once

// A journal's first records, as the journal files' tests write them.

#include <string>

#include "records/journal.h"

inline JournalHeader sampleHeader() {
    JournalHeader header;
    header.format = kJournalFormat;
    header.seed = 7;
    header.started = 1798037909;
    header.gameVersion = "1.0.0";
    header.boardDigest = "dbe7c130d7db0a71";
    header.ruleKnown = true;
    header.seats = 1;
    return header;
}

// A header, a line and the mark of a turn.
inline std::string sampleJournalStart() {
    JournalMark mark;
    mark.suspect = 5;
    mark.players = {{1, "Bob"}, {5, "Ann"}};
    return encodeHeader(sampleHeader()) + encodeLine("Ann\n") + encodeMark(mark);
}
