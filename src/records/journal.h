#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/winners.h"
#include "table/reads.h"
#include "table/seating.h"

// The journal of a game in progress: the seed, then every line read from the
// keyboard, with marks where the game may be taken up again. A game is
// deterministic given its seed and its lines, so the journal is a complete
// save. The file itself is journalfile.h's.

// The first record.
struct JournalHeader {
    int format = 0;
    unsigned seed = 0;
    long long started = 0;  // seconds since the epoch
    std::string gameVersion;
    std::string boardDigest;
    // The computer players, as GameOptions names them; none before format 2.
    std::string computers;
    // The rule the game's waits for RETURN follow; unknown before format 2.
    bool ruleKnown = false;
    ReturnRule rule = ReturnRule::Stream;
    // The seats that registered players in a hosted game (format 3 on); 0
    // for a game played at one terminal, which is written as format 2.
    int seats = 0;
    // Whether the game was played with the aids to following it shown (see
    // aidsShown): they decide which answers its screens ask for. A journal
    // written before the field was kept is taken for one played without.
    bool aids = false;
};

// Where a game may be taken up again.
enum class MarkKind { LookAway, TurnStart };

struct JournalMark {
    MarkKind kind = MarkKind::TurnStart;
    int suspect = 0;  // whose look-away screen or turn it is
    // The players, suspect and name, in slot order.
    std::vector<std::pair<int, std::string>> players;
};

// What a journal file holds, as far as it can be read.
struct JournalContents {
    bool headerRead = false;  // false: missing, torn or damaged first record
    JournalHeader header;
    int marks = 0;
    JournalMark lastMark;
    // The game was won and its win was being added to the roll: the last
    // record, after the last mark and every line of the winning turn.
    bool winPending = false;
    PendingWin win;
    // The lines read before the last mark (or the win), in order.
    std::vector<std::string> lines;
    // The length of the file up to the end of the last mark (or the win).
    size_t lastMarkEnd = 0;
    // A hosted game's seats, as last recorded anywhere in the file (after
    // the last mark too); none in a journal without them.
    std::vector<SeatRecord> seats;
};

// Format 2 added the computers, the rule and the win record; format 1 is
// still read.
constexpr int kJournalFormat = 3;

// The most a journal file holds before it is taken for something else: far
// more than any game types, far less than memory.
constexpr size_t kMaxJournalSize = size_t{64} << 20;

// The game's version, as journalled.
const char* gameVersion();

// A digest of a file's bytes (hex); empty when it cannot be read.
std::string fileDigest(const std::string& path);

// One whole record as it is stored: a kind byte, the length of the payload
// (four bytes, least significant first), the payload, and a checksum of all
// that (four bytes). Any byte may appear in a payload.
std::string encodeHeader(const JournalHeader& header);
// A line longer than the keyboard takes is journalled as the keyboard cuts
// it: its first kMaxLineLength - 1 bytes and its line end, if it had one.
std::string encodeLine(std::string_view line);
std::string encodeMark(const JournalMark& mark);
// The win about to be added to the roll.
std::string encodeWin(const PendingWin& win);

// What a hosted game knows of its seats: one line a seat, "seat PLACE AT
// UID NAME", AT "here" or "host" (its players given to the host's keyboard),
// UID "-" and no name where the user is not known.
std::string encodeSeats(const std::vector<SeatRecord>& seats);

// Reads the records of a journal's bytes in order. A record cut short or
// failing its checksum ends the reading there: a write torn by a crash or a
// power cut costs only that record.
JournalContents parseJournal(std::string_view bytes);
