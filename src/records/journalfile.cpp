/*
 * Finds, opens, creates, extends and deletes journals on disk. A JournalFile has to gain a file
 * through open or create before append or cutBack will act: open passes the bytes it reads to
 * parseJournal, while create takes records already encoded. The methods share file_, path_ and
 * failed_, and once failed_ is set, append and cutBack refuse until a later open or create
 * succeeds.
 */
#include "records/journalfile.h"

#include <algorithm>
#include <utility>

#include "platform/process.h"

// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
JournalCalls journalCalls = {platform::writeSome, platform::syncData, platform::truncateTo,
                             platform::nameFile};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

const char* const kOldName = "unfinished-game.dat";
const std::string kPrefix = "unfinished-game-";
const std::string kSuffix = ".dat";
// Names tried for one game: PID, then PID-1 up to PID-99.
constexpr int kNameTries = 100;

// For process 4711, attempt 0 gives unfinished-game-4711.dat and attempt 2 gives
// unfinished-game-4711-2.dat.
std::string nameFor(int attempt) {
    std::string name = kPrefix + std::to_string(platform::processId());
    if (attempt > 0) {
        name += '-' + std::to_string(attempt);
    }
    return name + kSuffix;
}

}  // namespace

bool isJournalName(const std::string& name) {
    if (name == kOldName) {
        return true;
    }
    // The strict size test leaves at least one character between prefix and suffix, so the
    // subtraction below cannot wrap and middle.front() has something to read.
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.size() > 48 ||
        name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // In unfinished-game-4711-2.dat the middle is 4711-2, which passes; unfinished-game--2.dat
    // leaves -2, refused for its leading dash.
    return middle.front() != '-' && std::all_of(middle.begin(), middle.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '-';
           });
}

std::vector<std::string> journalNames() {
    std::vector<std::string> names = platform::listFolder(".");
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return !isJournalName(name); }),
                names.end());
    // Text order, not number order: 10 comes before 9, and as '-' sorts before '.', the old name
    // comes last.
    std::sort(names.begin(), names.end());
    return names;
}

JournalFile::~JournalFile() {
    close();
}

// `contents` is filled only when the result is Opened. A journal held before the call is let go
// even if the new one is then refused.
JournalFound JournalFile::open(const std::string& path, JournalContents& contents) {
    close();
    platform::FoundFile opened = platform::openRegularFile(path, platform::Access::ReadWrite);
    switch (opened.found) {
        case platform::Found::Opened:
            break;
        case platform::Found::NotAFile:
            return JournalFound::NotAFile;
        case platform::Found::Missing:
            return JournalFound::Busy;  // removed since it was listed
        case platform::Found::Failed:
            return opened.status.ownedByUser ? JournalFound::Unopenable : JournalFound::NotOwned;
    }
    const platform::File& file = opened.file;
    // Asked again once the lock is held: the game that had it may have written to the file or
    // deleted it since it was opened here, and the link count and size tested below must be
    // current.
    platform::FileStatus status = opened.status;
    JournalFound found = JournalFound::Opened;
    if (!status.ownedByUser) {
        found = JournalFound::NotOwned;
    } else if (const platform::Lock lock = platform::tryLockExclusive(file);
               lock != platform::Lock::Taken) {
        found =
            lock == platform::Lock::HeldElsewhere ? JournalFound::Busy : JournalFound::Unopenable;
    } else if (!platform::statusOf(file, status)) {
        found = JournalFound::Unopenable;
    } else if (status.links == 0) {
        found = JournalFound::Busy;  // removed by the game that held it, just now
    } else if (status.size == 0) {
        found = JournalFound::Begun;
    } else if (status.size > kMaxJournalSize) {
        found = JournalFound::TooLarge;
    } else {
        std::string bytes;
        const platform::ReadEnd end = platform::readWholeFile(file, kMaxJournalSize, bytes);
        if (end == platform::ReadEnd::TooLarge) {
            found = JournalFound::TooLarge;
        } else if (end == platform::ReadEnd::Failed) {
            found = JournalFound::Unopenable;
        } else {
            // Damage does not change the result: a journal with a torn first record is still
            // Opened, and contents.headerRead tells the caller.
            contents = parseJournal(bytes);
        }
    }
    if (found != JournalFound::Opened) {
        return found;  // closed as it goes
    }
    file_ = std::move(opened.file);
    path_ = path;
    failed_ = false;
    return found;
}

bool JournalFile::create(const std::string& records) {
    close();
    // Taken as failed until the very end, so that each early return, here or in createNamed,
    // leaves failed() true.
    failed_ = true;
    // Unnamed until it is whole and locked: no other start ever sees it
    // half-made.
    platform::File unnamed = platform::createUnnamed(".");
    if (!unnamed.isOpen()) {
        return createNamed(records);
    }
    file_ = std::move(unnamed);
    if (!platform::lockExclusive(file_) || !writeRecord(records)) {
        close();
        return false;
    }
    // close() emptied path_, so an empty path_ means no name yet. The breaks below leave only the
    // switch; this test ends the loop once a name is held.
    for (int attempt = 0; attempt < kNameTries && path_.empty(); ++attempt) {
        const std::string name = nameFor(attempt);
        switch (journalCalls.name(file_.handle(), name)) {
            case platform::Naming::Named:
                path_ = name;
                break;
            case platform::Naming::NameTaken:
                break;
            case platform::Naming::Unsupported:
                close();
                return createNamed(records);
            case platform::Naming::Failed:
                close();
                return false;
        }
    }
    if (path_.empty()) {
        close();
        return false;
    }
    platform::syncFolder(".");
    failed_ = false;
    return true;
}

// Where a file cannot be made unnamed: it is named at once and locked straight
// after. A start that finds it empty meanwhile leaves it alone.
bool JournalFile::createNamed(const std::string& records) {
    // Relies on create having emptied path_ and set failed_ first.
    platform::File file;
    for (int attempt = 0; attempt < kNameTries && !file.isOpen(); ++attempt) {
        const std::string name = nameFor(attempt);
        const platform::Naming made = platform::createNamed(name, file);
        if (made == platform::Naming::Named) {
            path_ = name;
        } else if (made != platform::Naming::NameTaken) {
            return false;
        }
    }
    if (!file.isOpen()) {
        return false;
    }
    file_ = std::move(file);
    // Unlike a failure in create itself, one here keeps file_ and path_, so remove() can still
    // delete the named file.
    if (!platform::lockExclusive(file_) || !writeRecord(records)) {
        return false;  // still held, failed: nothing more is written
    }
    platform::syncFolder(".");
    failed_ = false;
    return true;
}

bool JournalFile::cutBack(size_t keep) {
    if (!file_.isOpen() || failed_) {
        return false;
    }
    if (!journalCalls.truncate(file_.handle(), keep)) {
        // After a failed cut, a new record could land behind ones meant to be gone, so writing
        // ends here too.
        failed_ = true;
        return false;
    }
    return true;
}

bool JournalFile::append(const std::string& record) {
    if (!file_.isOpen() || failed_) {
        return false;
    }
    if (!writeRecord(record)) {
        failed_ = true;
        return false;
    }
    return true;
}

// Leaves failed_ to its callers: create has set it beforehand, append sets it on false. The flush
// is tried only after a complete write.
bool JournalFile::writeRecord(const std::string& record) {
    // A part-written record is a torn one, ignored on reading; nothing after
    // it could be read either.
    return platform::writeAll(file_.handle(), record.data(), record.size(), journalCalls.write) &&
           journalCalls.syncData(file_.handle());
}

bool JournalFile::remove() {
    bool gone = true;
    if (file_.isOpen() && !path_.empty()) {
        platform::FileStatus opened;
        platform::FileStatus named;
        // The name may by now lead to another file, so device and inode must both match before
        // anything is deleted. If they differ, the result is still true.
        if (platform::statusOf(file_, opened) && platform::statusAt(path_, named) &&
            opened.device == named.device && opened.inode == named.inode) {
            // Deleted before close() gives up the lock: a start that already had the file open
            // then locks it, finds no links left and reports Busy.
            gone = platform::removeFile(path_);
        }
    }
    close();
    return gone;
}

// failed_ is left as it was, so failed() still answers for the last journal after closing.
void JournalFile::close() {
    file_.close();
    path_.clear();
}
