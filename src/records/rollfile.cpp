#include "records/rollfile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/stop.h"

// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
RollCalls rollCalls = {platform::readSome, platform::writeSome, platform::syncAll};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// The new roll goes to the disk in pieces of about this size.
constexpr size_t kWriteStep = 65536;

[[noreturn]] void cannotOpen(const char* name, const std::string& why) {
    stop("!receive.fail()", "murkfcts", std::string(name) + " " + why);
}

// The roll's own path, links followed once; stops when there is none to read.
std::string resolve(const char* name) {
    std::string real = platform::resolvePath(name);
    if (real.empty()) {
        cannotOpen(name, "could not be opened for reading");
    }
    return real;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A carriage return counts as part of a line end, for files written elsewhere.
bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every record of the roll in order, from its bytes a step at a time: blanks
// and empty lines before a record are dropped, the rest of its line is kept
// as it stands.
class RecordSplitter {
  public:
    explicit RecordSplitter(std::function<void(const std::string&)> emit)
        : emit_(std::move(emit)) {}

    void take(std::string_view step) {
        for (const char c : step) {
            if (!inRecord_) {
                if (isSkipped(c)) {
                    continue;
                }
                inRecord_ = true;
            }
            if (c == '\n') {
                finish();
            } else {
                record_ += c;
            }
        }
    }

    void finish() {
        if (!inRecord_) {
            return;
        }
        if (!record_.empty() && record_.back() == '\r') {
            record_.pop_back();
        }
        emit_(record_);
        record_.clear();
        inRecord_ = false;
    }

  private:
    std::function<void(const std::string&)> emit_;
    bool inRecord_ = false;
    std::string record_;
};

// Whether `name` is one of the roll's temporaries, as platform::createBeside
// names them.
bool isTemporaryOf(const std::string& base, const std::string& name) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.') {
        return false;
    }
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// A game cut off while it rewrote the roll leaves its temporary behind. Each
// game writes one only with the folder locked, so with the lock held every one
// there is stale. Only regular files are removed.
void clearStaleTemporaries(const std::string& roll) {
    const std::string folder = folderOf(roll);
    const std::string base = roll.substr(roll.rfind('/') + 1);
    for (const std::string& name : platform::listFolder(folder)) {
        platform::FileStatus status;
        const std::string path = folder + "/" + name;
        if (isTemporaryOf(base, name) && platform::statusAt(path, status) &&
            status.kind == platform::FileKind::Regular) {
            platform::removeFile(path);
        }
    }
}

// The new roll, written beside the old one under a name of its own as the old
// one is read, flushed to the disk and renamed over it, and the folder flushed
// after, so that a failed write or a power cut leaves either the old roll or
// the new one. It takes the old roll's permissions and, where allowed, its
// owner.
class FreshRoll {
  public:
    ~FreshRoll() { discard(); }

    bool open(const std::string& roll, const platform::File& old) {
        file_ = platform::createBeside(roll, path_);
        if (!file_.isOpen()) {
            return false;
        }
        ok_ = platform::copyPermissions(old, file_);
        return true;
    }

    void add(const std::string& text) {
        pending_ += text;
        if (pending_.size() >= kWriteStep) {
            writePending();
        }
    }

    // Writes the rest and puts the new roll in the place of `roll`.
    bool install(const std::string& roll) {
        writePending();
        bool written = ok_ && rollCalls.sync(file_.handle());
        written = file_.close() && written;
        if (!written || !platform::replaceFile(path_, roll)) {
            return false;
        }
        path_.clear();
        // The roll is replaced; a folder that cannot be flushed changes nothing.
        platform::syncFolder(folderOf(roll), rollCalls.sync);
        return true;
    }

    void discard() {
        file_.close();
        if (!path_.empty()) {
            platform::removeFile(path_);
            path_.clear();
        }
    }

  private:
    void writePending() {
        ok_ = ok_ &&
              platform::writeAll(file_.handle(), pending_.data(), pending_.size(), rollCalls.write);
        pending_.clear();
    }

    platform::File file_;
    std::string path_;
    std::string pending_;
    bool ok_ = false;
};

}  // namespace

RollUpdate appendToRoll(const char* name, const std::string& newRecord,
                        const std::function<void(const std::string& record)>& shown,
                        const RollClaim& earlier,
                        const std::function<bool(const RollClaim& roll)>& claim) {
    const std::string roll = resolve(name);
    // Games that end together take their turns: each reads the roll the one
    // before it wrote. Closing the folder lets the lock go.
    const platform::File lock = platform::lockFolder(folderOf(roll));
    if (!lock.isOpen()) {
        return RollUpdate::NotRewritten;
    }
    platform::FoundFile opened = platform::openRegularFile(roll, platform::Access::Read);
    if (opened.found != platform::Found::Opened) {
        if (opened.found == platform::Found::NotAFile) {
            return RollUpdate::NotAFile;
        }
        cannotOpen(name, "could not be opened for reading");
    }
    const platform::FileStatus& status = opened.status;

    RollUpdate update = RollUpdate::Recorded;
    FreshRoll fresh;
    if (!status.userMayWrite) {
        update = RollUpdate::ReadOnly;
    } else if (claim && !claim({true, status.device, status.inode})) {
        update = RollUpdate::NotRewritten;
    } else {
        clearStaleTemporaries(roll);
        if (!fresh.open(roll, opened.file)) {
            update = RollUpdate::NotRewritten;
        }
    }
    const bool writing = update == RollUpdate::Recorded;

    // Replaced since the record was claimed: the record may be in it already.
    const bool mayBeIn =
        earlier.known && (earlier.device != status.device || earlier.inode != status.inode);
    const std::string wanted = newRecord.substr(0, newRecord.find_last_not_of("\r\n") + 1);
    bool found = false;
    std::string heldBack;
    RecordSplitter records([&](const std::string& record) {
        if (writing) {
            fresh.add(record + '\n');
        }
        if (found && !heldBack.empty()) {
            shown(heldBack);
            heldBack.clear();
        }
        if (mayBeIn && record == wanted) {
            found = true;
            heldBack = record;  // the last copy of the record is the one claimed
        } else {
            shown(record);
        }
    });
    const platform::ReadEnd end = platform::readInSteps(
        opened.file, SIZE_MAX, rollCalls.read, [&](std::string_view step) { records.take(step); });
    if (end != platform::ReadEnd::Whole) {
        // A record read part-way is not shown.
        if (!heldBack.empty()) {
            shown(heldBack);
        }
        return RollUpdate::Unreadable;
    }
    records.finish();
    if (found) {
        return RollUpdate::AlreadyRecorded;
    }
    if (writing) {
        fresh.add(newRecord);
        // Read to its end: closed before the new roll takes its name, which
        // a system that renames over no open file would refuse otherwise.
        opened.file.close();
        if (!fresh.install(roll)) {
            update = RollUpdate::NotRewritten;
        }
    }
    return update;
}

void checkRoll(const char* name) {
    const platform::Found found =
        platform::openRegularFile(resolve(name), platform::Access::Read).found;
    if (found != platform::Found::Opened) {
        cannotOpen(name, found == platform::Found::NotAFile ? "is not a regular file"
                                                            : "could not be opened for reading");
    }
}
