#include "records/rollfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/stop.h"
#include "platform/output.h"
#include "records/regularfile.h"

RollCalls rollCalls = {::read, ::write, ::fsync};

namespace {

// The new roll goes to the disk in pieces of about this size.
constexpr size_t kWriteStep = 65536;

[[noreturn]] void cannotOpen(const char* name, const std::string& why) {
    stop("!receive.fail()", "murkfcts", std::string(name) + " " + why);
}

// The roll's own path, links followed once; stops when there is none to read.
std::string resolve(const char* name) {
    char real[PATH_MAX];
    if (realpath(name, real) == nullptr) {
        cannotOpen(name, "could not be opened for reading");
    }
    return real;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool lockExclusive(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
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

// Whether the mode bits let this user write the file. Root is held to them
// too: a roll made read-only was made so on purpose.
bool userMayWrite(const struct stat& status) {
    if (status.st_uid == geteuid()) {
        return (status.st_mode & S_IWUSR) != 0;
    }
    bool inGroup = status.st_gid == getegid();
    gid_t groups[NGROUPS_MAX];
    const int count = getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count && !inGroup; ++i) {
        inGroup = groups[i] == status.st_gid;
    }
    return (status.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// Whether `name` is one of the roll's temporaries, as mkostemp names them.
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
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(listing)) {
        struct stat status {};
        const std::string path = folder + "/" + entry->d_name;
        if (isTemporaryOf(base, entry->d_name) && lstat(path.c_str(), &status) == 0 &&
            S_ISREG(status.st_mode)) {
            stale.push_back(path);
        }
    }
    closedir(listing);
    for (const std::string& path : stale) {
        unlink(path.c_str());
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

    bool open(const std::string& roll, const struct stat& old) {
        path_ = roll + ".XXXXXX";
        fd_ = mkostemp(&path_[0], O_CLOEXEC);
        if (fd_ < 0) {
            path_.clear();
            return false;
        }
        if (fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the new roll stays this user's.
        }
        ok_ = fchmod(fd_, old.st_mode & 07777) == 0;
        return true;
    }

    void add(const std::string& text) {
        pending_ += text;
        if (pending_.size() >= kWriteStep) {
            writePending();
        }
    }

    // Writes the rest and renames the new roll over `roll`.
    bool install(const std::string& roll) {
        writePending();
        bool written = ok_ && rollCalls.fsync(fd_) == 0;
        written = close(fd_) == 0 && written;
        fd_ = -1;
        if (!written || rename(path_.c_str(), roll.c_str()) != 0) {
            return false;
        }
        path_.clear();
        const int folder = ::open(folderOf(roll).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            // The rename is made; a folder that cannot be flushed changes nothing.
            rollCalls.fsync(folder);
            close(folder);
        }
        return true;
    }

    void discard() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
        if (!path_.empty()) {
            unlink(path_.c_str());
            path_.clear();
        }
    }

  private:
    void writePending() {
        ok_ = ok_ && platform::writeAll(fd_, pending_.data(), pending_.size(), rollCalls.write);
        pending_.clear();
    }

    int fd_ = -1;
    std::string path_;
    std::string pending_;
    bool ok_ = false;
};

// Locks the roll's folder, which stays where it is while rolls are renamed
// into it, so games that end together take their turns: each reads the roll
// the one before it wrote. -1 when the folder cannot be locked.
int lockFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !lockExclusive(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Closes a descriptor when it goes.
class Closer {
  public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

  private:
    int fd_;
};

}  // namespace

RollUpdate appendToRoll(const char* name, const std::string& newRecord,
                        const std::function<void(const std::string& record)>& shown,
                        const RollClaim& earlier,
                        const std::function<bool(const RollClaim& roll)>& claim) {
    const std::string roll = resolve(name);
    const int lock = lockFolder(folderOf(roll));
    if (lock < 0) {
        return RollUpdate::NotRewritten;
    }
    const Closer unlock(lock);  // closing the folder lets the lock go
    struct stat status {};
    bool notAFile = false;
    const int fd = openRegularFile(roll, O_RDONLY, status, notAFile);
    if (fd < 0) {
        if (notAFile) {
            return RollUpdate::NotAFile;
        }
        cannotOpen(name, "could not be opened for reading");
    }
    const Closer closeRoll(fd);

    RollUpdate update = RollUpdate::Recorded;
    FreshRoll fresh;
    if (!userMayWrite(status)) {
        update = RollUpdate::ReadOnly;
    } else if (claim && !claim({true, static_cast<unsigned long long>(status.st_dev),
                                static_cast<unsigned long long>(status.st_ino)})) {
        update = RollUpdate::NotRewritten;
    } else {
        clearStaleTemporaries(roll);
        if (!fresh.open(roll, status)) {
            update = RollUpdate::NotRewritten;
        }
    }
    const bool writing = update == RollUpdate::Recorded;

    // Replaced since the record was claimed: the record may be in it already.
    const bool mayBeIn =
        earlier.known && (earlier.device != status.st_dev || earlier.inode != status.st_ino);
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
    const ReadEnd end = readInSteps(fd, SIZE_MAX, rollCalls.read,
                                    [&](std::string_view step) { records.take(step); });
    if (end != ReadEnd::Whole) {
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
        if (!fresh.install(roll)) {
            update = RollUpdate::NotRewritten;
        }
    }
    return update;
}

void checkRoll(const char* name) {
    struct stat status {};
    bool notAFile = false;
    const int fd = openRegularFile(resolve(name), O_RDONLY, status, notAFile);
    if (fd < 0) {
        cannotOpen(name, notAFile ? "is not a regular file" : "could not be opened for reading");
    }
    close(fd);
}
