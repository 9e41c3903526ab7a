#include "records/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <sstream>

const char* const kJournalFile = "unfinished-game.dat";

namespace {

constexpr char kHeaderRecord = 'H';
constexpr char kLineRecord = 'L';
constexpr char kMarkRecord = 'M';
constexpr size_t kRecordOverhead = 1 + 4 + 4;
// No line or mark comes anywhere near this; a larger length is damage.
constexpr uint32_t kMaxPayload = 1u << 24;

const char* const kMagic = "murk journal";

uint32_t fnv1a32(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

void appendUint32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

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
    text.remove_prefix(end + 1);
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
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

bool parseHeader(std::string_view text, JournalHeader& header) {
    std::string_view format, seed, started, version, board;
    if (!takeField(text, kMagic, format) || !takeField(text, "seed", seed) ||
        !takeField(text, "started", started) || !takeField(text, "version", version) ||
        !takeField(text, "board", board) || !text.empty()) {
        return false;
    }
    header.gameVersion = std::string(version);
    header.boardDigest = std::string(board);
    return parseNumber(format, header.format) && parseNumber(seed, header.seed) &&
           parseNumber(started, header.started);
}

// The first line "look S" or "turn S", then one line "S name" per player.
bool parseMark(std::string_view text, JournalMark& mark) {
    size_t end = text.find('\n');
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

// With read(2): a folder, a device or a file that fails half-way is simply
// unreadable, never an exception.
bool readWhole(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char chunk[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            return got == 0;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

const char* gameVersion() {
    return MURK_VERSION;
}

std::string fileDigest(const std::string& path) {
    std::string bytes;
    if (!readWhole(path, bytes)) {
        return std::string();
    }
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string encodeHeader(const JournalHeader& header) {
    std::ostringstream text;
    text << kMagic << ' ' << header.format << "\nseed " << header.seed << "\nstarted "
         << header.started << "\nversion " << header.gameVersion << "\nboard " << header.boardDigest
         << '\n';
    return encodeRecord(kHeaderRecord, text.str());
}

std::string encodeLine(std::string_view line) {
    return encodeRecord(kLineRecord, line);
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
    std::vector<std::string> lines;
    size_t at = 0;
    bool first = true;
    while (bytes.size() - at >= kRecordOverhead) {
        const char kind = bytes[at];
        const uint32_t length = readUint32(bytes, at + 1);
        if (length > kMaxPayload || bytes.size() - at - kRecordOverhead < length) {
            break;  // cut short
        }
        const size_t end = at + kRecordOverhead + length;
        if (readUint32(bytes, end - 4) != fnv1a32(bytes.substr(at, end - 4 - at))) {
            break;  // torn or damaged
        }
        const std::string_view payload = bytes.substr(at + 5, length);
        if (first) {
            if (kind != kHeaderRecord || !parseHeader(payload, contents.header)) {
                return contents;
            }
            contents.headerRead = true;
            first = false;
        } else if (kind == kLineRecord) {
            lines.emplace_back(payload);
        } else if (kind == kMarkRecord) {
            JournalMark mark;
            if (!parseMark(payload, mark)) {
                break;
            }
            contents.lastMark = std::move(mark);
            ++contents.marks;
            contents.lastMarkEnd = end;
            contents.lines.insert(contents.lines.end(), std::make_move_iterator(lines.begin()),
                                  std::make_move_iterator(lines.end()));
            lines.clear();
        } else {
            break;
        }
        at = end;
    }
    return contents;
}

bool journalExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

JournalContents readJournal(const std::string& path) {
    std::string bytes;
    readWhole(path, bytes);
    return parseJournal(bytes);
}

JournalFile::~JournalFile() {
    close();
}

void JournalFile::create(const std::string& path, const JournalHeader& header) {
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) {
        ::fchmod(fd_, 0600);  // an old file keeps its mode through O_TRUNC
        append(encodeHeader(header));
    }
}

void JournalFile::reopen(const std::string& path, size_t keep) {
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        return;
    }
    ::fchmod(fd_, 0600);
    if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 ||
        ::lseek(fd_, 0, SEEK_END) != static_cast<off_t>(keep)) {
        close();
    }
}

void JournalFile::append(const std::string& record) {
    if (fd_ < 0) {
        return;
    }
    ssize_t written;
    do {
        written = ::write(fd_, record.data(), record.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(record.size()) || ::fdatasync(fd_) != 0) {
        // A part-written record is a torn one, ignored on reading; nothing
        // after it could be read either.
        close();
    }
}

void JournalFile::remove() {
    close();
    if (!path_.empty()) {
        ::unlink(path_.c_str());
    }
}

void JournalFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
