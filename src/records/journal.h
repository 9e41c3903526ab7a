#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The journal of a game in progress: the seed, then every line read from the
// keyboard, with marks where the game may be taken up again. A game is
// deterministic given its seed and its lines, so the journal is a complete
// save. It lives beside winners.dat in the working directory.
extern const char* const kJournalFile;

// The first record.
struct JournalHeader {
    int format = 0;
    unsigned seed = 0;
    long long started = 0;  // seconds since the epoch
    std::string gameVersion;
    std::string boardDigest;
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
    // The lines read before the last mark, in order.
    std::vector<std::string> lines;
    // The length of the file up to the end of the last mark.
    size_t lastMarkEnd = 0;
};

constexpr int kJournalFormat = 1;

// The game's version, as journalled.
const char* gameVersion();

// A digest of a file's bytes (hex); empty when it cannot be read.
std::string fileDigest(const std::string& path);

// One whole record as it is stored: a kind byte, the length of the payload
// (four bytes, least significant first), the payload, and a checksum of all
// that (four bytes). Any byte may appear in a payload.
std::string encodeHeader(const JournalHeader& header);
std::string encodeLine(std::string_view line);
std::string encodeMark(const JournalMark& mark);

// Reads the records of a journal's bytes in order. A record cut short or
// failing its checksum ends the reading there: a write torn by a crash or a
// power cut costs only that record.
JournalContents parseJournal(std::string_view bytes);

// Whether a journal file exists, and its contents.
bool journalExists(const std::string& path);
JournalContents readJournal(const std::string& path);

// A journal open for appending. Each record goes to the file with one
// write(2), followed by fdatasync, so that after a crash the file ends at a
// whole record. Writing is given up silently when the file cannot be
// written: the game goes on without a journal.
class JournalFile {
  public:
    JournalFile() = default;
    ~JournalFile();

    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // A fresh journal (readable and writable by the owner only), holding the
    // header.
    void create(const std::string& path, const JournalHeader& header);
    // An existing journal, cut back to its first `keep` bytes.
    void reopen(const std::string& path, size_t keep);

    void append(const std::string& record);

    // Closes the journal and deletes its file.
    void remove();

    bool isOpen() const { return fd_ >= 0; }

  private:
    void close();

    int fd_ = -1;
    std::string path_;
};
