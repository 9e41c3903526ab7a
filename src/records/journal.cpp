/*
 * Writes and reads the game's journal as a run of records, each with a kind byte, a payload
 * length, a text payload and a checksum. The encode functions return the bytes of one record and
 * leave storing them to the caller; parseJournal walks a whole journal and hands payloads to the
 * parser for their kind. The header must come first. Lines count only once a mark or a win follows
 * them, so a torn journal yields lines only up to its last complete mark or win. An encoder and
 * the parser for its kind must keep the same field order and wording.
 */
#include "records/journal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "platform/files.h"

namespace {

constexpr char kHeaderRecord = 'H';
constexpr char kLineRecord = 'L';
constexpr char kMarkRecord = 'M';
constexpr char kWinRecord = 'W';
constexpr char kSeatsRecord = 'S';
// Kind, length and checksum: even a record with an empty payload takes 9 bytes.
constexpr size_t kRecordOverhead = 1 + 4 + 4;
// A mark of six players with the longest names comes to about 25 KiB; a
// larger length is damage.
constexpr uint32_t kMaxPayload = 1u << 16;
// Times before the year 10000: anything later is damage, not a date.
constexpr long long kLastStart = 253402300799LL;
// The longest version, board digest or list of computers a header holds.
constexpr size_t kMaxHeaderValue = 256;

const char* const kMagic = "murk journal";

// FNV-1a in 32 bits, where unsigned overflow wraps as the hash intends. Bytes are taken as
// unsigned char, since a negative char would change the high bits and so the checksum.
uint32_t fnv1a32(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

// Lowest byte first, whatever the machine's own order: 300, which is 0x012C, becomes 2C 01 00 00.
void appendUint32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Starts from the last byte, the highest, and shifts it up. The caller makes sure that four bytes
// are there.
uint32_t readUint32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::string encodeRecord(char kind, std::string_view payload) {
    std::string record;
    record.reserve(kRecordOverhead + payload.size());
    record += kind;
    appendUint32(record, static_cast<uint32_t>(payload.size()));
    record.append(payload);
    // The checksum covers the kind and the length as well as the payload, so damage to those shows
    // too.
    appendUint32(record, fnv1a32(record));
    return record;
}

// Splits "key value" off the front of `text`; false when the next line does
// not begin with the key.
bool takeField(std::string_view& text, std::string_view key, std::string_view& value) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    const std::string_view line = text.substr(0, end);
    // The line is taken off even when its key turns out wrong, so after false the caller must give
    // up rather than try another key.
    text.remove_prefix(end + 1);
    // The size test comes first so that line[key.size()] exists. With the key "seed", "seed 42"
    // gives "42", and "seed " gives an empty value for the caller to judge.
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 ||
        line[key.size()] != ' ') {
        return false;
    }
    value = line.substr(key.size() + 1);
    return true;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value);
    // The whole text must be the number: "12x" fails, though value may then already hold 12. A
    // leading blank or plus fails too, as does a number too large for the type.
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

// Printable ASCII without blanks, and not too long: what a version, a digest
// or a list of computers is made of.
bool isPlainValue(std::string_view text) {
    if (text.size() > kMaxHeaderValue) {
        return false;
    }
    for (const char c : text) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// The format number decides which lines to expect, in encodeHeader's order: format 1 ends after
// board, format 2 adds computers, rule and an optional aids, and format 3 puts seats before aids.
// On false the header may be partly filled.
bool parseHeader(std::string_view text, JournalHeader& header) {
    std::string_view format, seed, started, version, board;
    if (!takeField(text, kMagic, format) || !parseNumber(format, header.format) ||
        header.format < 1 || header.format > kJournalFormat || !takeField(text, "seed", seed) ||
        !takeField(text, "started", started) || !takeField(text, "version", version) ||
        !takeField(text, "board", board)) {
        return false;
    }
    if (header.format >= 2) {
        std::string_view computers, rule;
        if (!takeField(text, "computers", computers) || !takeField(text, "rule", rule) ||
            !isPlainValue(computers) || (rule != "stream" && rule != "terminal")) {
            return false;
        }
        header.computers = std::string(computers);
        header.ruleKnown = true;
        header.rule = rule == "terminal" ? ReturnRule::Terminal : ReturnRule::Stream;
    }
    if (header.format >= 3) {
        std::string_view seats;
        if (!takeField(text, "seats", seats) || !parseNumber(seats, header.seats) ||
            header.seats < 1 || header.seats > 6) {
            return false;
        }
    }
    // The last line, when there is one: earlier journals end without it.
    if (header.format >= 2 && !text.empty()) {
        std::string_view aids;
        if (!takeField(text, "aids", aids) || (aids != "on" && aids != "off")) {
            return false;
        }
        header.aids = aids == "on";
    }
    if (!text.empty() || !isPlainValue(version) || !isPlainValue(board)) {
        return false;
    }
    header.gameVersion = std::string(version);
    header.boardDigest = std::string(board);
    return parseNumber(seed, header.seed) && parseNumber(started, header.started) &&
           header.started >= 0 && header.started <= kLastStart;
}

// "roll DEVICE INODE", then the date the win shows.
bool parseWin(std::string_view text, PendingWin& win) {
    std::string_view roll, date;
    if (!takeField(text, "roll", roll) || !takeField(text, "date", date) || !text.empty()) {
        return false;
    }
    const size_t blank = roll.find(' ');
    if (blank == std::string_view::npos || !parseNumber(roll.substr(0, blank), win.roll.device) ||
        !parseNumber(roll.substr(blank + 1), win.roll.inode) || date.size() > kMaxHeaderValue) {
        return false;
    }
    // Blanks are allowed here, unlike in the values isPlainValue takes.
    for (const char c : date) {
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    win.roll.known = true;
    win.date = std::string(date);
    return true;
}

// The first line "look S" or "turn S", then one line "S name" per player.
bool parseMark(std::string_view text, JournalMark& mark) {
    size_t end = text.find('\n');
    // The shortest first line has a one-digit suspect, 6 characters, so text[4] exists. In "turn
    // 3", end is 6 and substr(5, 1) gives "3".
    if (end == std::string_view::npos || end < 6 || text[4] != ' ') {
        return false;
    }
    const std::string_view kind = text.substr(0, 4);
    if (kind == "look") {
        mark.kind = MarkKind::LookAway;
    } else if (kind == "turn") {
        mark.kind = MarkKind::TurnStart;
    } else {
        return false;
    }
    if (!parseNumber(text.substr(5, end - 5), mark.suspect)) {
        return false;
    }
    text.remove_prefix(end + 1);
    while (!text.empty()) {
        end = text.find('\n');
        // The first blank must lie in this line, not a later one. The name is all that follows it:
        // "3 Red Hat" gives 3 and "Red Hat".
        const size_t blank = text.find(' ');
        if (end == std::string_view::npos || blank == std::string_view::npos || blank > end) {
            return false;
        }
        int suspect = 0;
        if (!parseNumber(text.substr(0, blank), suspect)) {
            return false;
        }
        mark.players.emplace_back(suspect, std::string(text.substr(blank + 1, end - blank - 1)));
        text.remove_prefix(end + 1);
    }
    return true;
}

// Lines "seat PLACE AT UID NAME", as encodeSeats writes them.
bool parseSeats(std::string_view text, std::vector<SeatRecord>& seats) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Four fields each end in a blank, and the rest of the line is the user's name, which may
        // hold blanks or be empty. A seat with no known user reads "seat 2 here - ", its last
        // blank still needed.
        std::string_view fields[4];
        for (std::string_view& field : fields) {
            const size_t blank = line.find(' ');
            if (blank == std::string_view::npos) {
                return false;
            }
            field = line.substr(0, blank);
            line.remove_prefix(blank + 1);
        }
        SeatRecord seat;
        if (fields[0] != "seat" || !parseNumber(fields[1], seat.place) || seat.place < 1 ||
            seat.place > 5 || (fields[2] != "here" && fields[2] != "host") ||
            line.size() > kMaxHeaderValue) {
            return false;
        }
        seat.handed = fields[2] == "host";
        seat.userKnown = fields[3] != "-";
        if (seat.userKnown && !parseNumber(fields[3], seat.uid)) {
            return false;
        }
        for (const char c : line) {
            if (c < ' ' || c > '~') {
                return false;
            }
        }
        seat.user = std::string(line);
        seats.push_back(std::move(seat));
    }
    return true;
}

}  // namespace

// Puts the whole list in one record, since a later seats record replaces an earlier one. An empty
// list makes an empty payload, which reads back as no seats.
std::string encodeSeats(const std::vector<SeatRecord>& seats) {
    std::string text;
    for (const SeatRecord& seat : seats) {
        text += "seat " + std::to_string(seat.place) + (seat.handed ? " host " : " here ") +
                (seat.userKnown ? std::to_string(seat.uid) : std::string("-")) + ' ' +
                (seat.userKnown ? seat.user : std::string()) + '\n';
    }
    return encodeRecord(kSeatsRecord, text);
}

const char* gameVersion() {
    return MURK_VERSION;
}

// Returns 16 hex digits, leading zeros kept. An empty string means no digest: the file could not
// be opened as a regular one, or was not read whole.
std::string fileDigest(const std::string& path) {
    const platform::FoundFile opened = platform::openRegularFile(path, platform::Access::Read);
    if (opened.found != platform::Found::Opened) {
        return std::string();
    }
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    const platform::ReadEnd end = platform::readInSteps(
        opened.file, kMaxJournalSize, platform::readSome, [&](std::string_view step) {
            for (unsigned char byte : step) {
                hash = (hash ^ byte) * 1099511628211ull;
            }
        });
    if (end != platform::ReadEnd::Whole) {
        return std::string();
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// ruleKnown is not written: parseHeader sets it from the format.
std::string encodeHeader(const JournalHeader& header) {
    std::ostringstream text;
    text << kMagic << ' ' << header.format << "\nseed " << header.seed << "\nstarted "
         << header.started << "\nversion " << header.gameVersion << "\nboard " << header.boardDigest
         << '\n';
    if (header.format >= 2) {
        text << "computers " << header.computers << "\nrule "
             << (header.rule == ReturnRule::Terminal ? "terminal" : "stream") << '\n';
    }
    if (header.format >= 3) {
        text << "seats " << header.seats << '\n';
    }
    if (header.format >= 2) {
        text << "aids " << (header.aids ? "on" : "off") << '\n';
    }
    return encodeRecord(kHeaderRecord, text.str());
}

std::string encodeLine(std::string_view line) {
    if (line.size() <= kMaxLineLength) {
        return encodeRecord(kLineRecord, line);
    }
    // One byte is kept back for the line break, so that the record stays within the length
    // parseJournal accepts. If the limit were 10, a 15-byte line ending in a break would keep 9
    // bytes and the break.
    std::string cut(line.substr(0, kMaxLineLength - 1));
    if (line.back() == '\n') {
        cut += '\n';
    }
    return encodeRecord(kLineRecord, cut);
}

std::string encodeWin(const PendingWin& win) {
    return encodeRecord(kWinRecord, "roll " + std::to_string(win.roll.device) + ' ' +
                                        std::to_string(win.roll.inode) + "\ndate " + win.date +
                                        '\n');
}

std::string encodeMark(const JournalMark& mark) {
    std::string text = mark.kind == MarkKind::LookAway ? "look " : "turn ";
    text += std::to_string(mark.suspect) + '\n';
    for (const auto& player : mark.players) {
        text += std::to_string(player.first) + ' ' + player.second + '\n';
    }
    return encodeRecord(kMarkRecord, text);
}

JournalContents parseJournal(std::string_view bytes) {
    JournalContents contents;
    // Lines read since the last mark. They move to contents when a mark or a win confirms them,
    // and are dropped when the journal ends or breaks off first.
    std::vector<std::string> lines;
    size_t at = 0;
    bool first = true;
    while (bytes.size() - at >= kRecordOverhead) {
        const char kind = bytes[at];
        const uint32_t length = readUint32(bytes, at + 1);
        // The loop condition has made sure the overhead fits, so the subtraction cannot wrap.
        if (length > kMaxPayload || bytes.size() - at - kRecordOverhead < length) {
            break;  // cut short
        }
        const size_t end = at + kRecordOverhead + length;
        // For a payload of 10 bytes at offset 0, end is 19: the checksum starts at 15 and covers
        // bytes 0 to 14, and the payload starts at 5.
        if (readUint32(bytes, end - 4) != fnv1a32(bytes.substr(at, end - 4 - at))) {
            break;  // torn or damaged
        }
        const std::string_view payload = bytes.substr(at + 5, length);
        if (first) {
            if (kind != kHeaderRecord || !parseHeader(payload, contents.header)) {
                // Nothing after an unreadable header is looked at, and headerRead stays false.
                return contents;
            }
            contents.headerRead = true;
            first = false;
        } else if (kind == kLineRecord) {
            if (payload.size() > kMaxLineLength) {
                break;
            }
            lines.emplace_back(payload);
        } else if (kind == kWinRecord) {
            if (!parseWin(payload, contents.win)) {
                // parseWin may have filled part of it before failing.
                contents.win = PendingWin();
                break;
            }
            // The end of the game: what follows is the goodbye.
            contents.winPending = true;
            contents.lastMarkEnd = end;
            contents.lines.insert(contents.lines.end(), std::make_move_iterator(lines.begin()),
                                  std::make_move_iterator(lines.end()));
            break;
        } else if (kind == kSeatsRecord) {
            // Parsed into a list of its own, so that a bad record leaves the earlier seats as they
            // were. Seats take effect at once, without waiting for a mark.
            std::vector<SeatRecord> seats;
            if (!parseSeats(payload, seats)) {
                break;
            }
            contents.seats = std::move(seats);
        } else if (kind == kMarkRecord) {
            JournalMark mark;
            if (!parseMark(payload, mark)) {
                break;
            }
            contents.lastMark = std::move(mark);
            ++contents.marks;
            // The offset just past this record, where the confirmed part of the journal ends.
            contents.lastMarkEnd = end;
            contents.lines.insert(contents.lines.end(), std::make_move_iterator(lines.begin()),
                                  std::make_move_iterator(lines.end()));
            // The strings moved from are still elements of the vector and would be added again at
            // the next mark.
            lines.clear();
        } else {
            // An unknown kind or a second header ends the reading; what was confirmed before it
            // stands.
            break;
        }
        at = end;
    }
    return contents;
}
