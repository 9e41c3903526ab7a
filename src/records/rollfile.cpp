#include "records/rollfile.h"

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
#include "console/writeall.h"

RollCalls rollCalls = {::read, ::write, ::fsync};

namespace {

// Tries of a roll whose link keeps being changed while the game opens it.
constexpr int kOpenTries = 50;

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

// Opens a regular file found at `path` without following a link there and
// without waiting on a FIFO. -1 with `notAFile` set for anything else, -1 with
// it clear when the path cannot be opened.
int openRegular(const std::string& path, struct stat& status, bool& notAFile) {
    notAFile = false;
    if (lstat(path.c_str(), &status) != 0) {
        return -1;
    }
    // Looked at before opening, so that no device is ever opened.
    if (!S_ISREG(status.st_mode)) {
        notAFile = true;
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        notAFile = errno == ELOOP;  // swapped for a link since
        return -1;
    }
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        notAFile = true;
        return -1;
    }
    return fd;
}

bool lockExclusive(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The whole file; false when a read fails before its end.
bool readAll(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = rollCalls.read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// A carriage return counts as part of a line end, for files written elsewhere.
bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every record of the file in order: blanks and empty lines before a record are
// dropped, the rest of its line is kept as it stands.
std::vector<std::string> splitRecords(const std::string& text) {
    std::vector<std::string> records;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && isSkipped(text[at])) {
            ++at;
        }
        if (at == text.size()) {
            return records;
        }
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string record = text.substr(at, end - at);
        if (!record.empty() && record.back() == '\r') {
            record.pop_back();
        }
        records.push_back(record);
        at = end;
    }
}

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

// The new roll is written beside the old one under a name of its own, flushed
// to the disk and renamed over it, and the folder is flushed after, so that a
// failed write or a power cut leaves either the old roll or the new one. It
// takes the old roll's permissions and, where allowed, its owner.
bool replaceRoll(const std::string& roll, const struct stat& old, const std::string& text) {
    std::string fresh = roll + ".XXXXXX";
    const int fd = mkostemp(&fresh[0], O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not ours to give away: the new roll stays this user's.
    }
    bool written = fchmod(fd, old.st_mode & 07777) == 0 &&
                   writeAll(fd, text.data(), text.size(), rollCalls.write) &&
                   rollCalls.fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(fresh.c_str(), roll.c_str()) != 0) {
        unlink(fresh.c_str());
        return false;
    }
    const int folder = open(folderOf(roll).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        // The rename is made; a folder that cannot be flushed changes nothing.
        rollCalls.fsync(folder);
        close(folder);
    }
    return true;
}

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

// Opens the roll with its folder locked, or tells why not. The roll is found
// again once the lock is held, in case a link to it was changed meanwhile.
int openLocked(const char* name, std::string& roll, struct stat& status, int& lock,
               RollUpdate& refused) {
    for (int tries = 0; tries < kOpenTries; ++tries) {
        const std::string folder = folderOf(resolve(name));
        lock = lockFolder(folder);
        if (lock < 0) {
            refused = RollUpdate::NotRewritten;
            return -1;
        }
        roll = resolve(name);
        if (folderOf(roll) != folder) {
            close(lock);
            continue;
        }
        bool notAFile = false;
        const int fd = openRegular(roll, status, notAFile);
        if (fd >= 0) {
            return fd;
        }
        if (notAFile) {
            refused = RollUpdate::NotAFile;
            return -1;
        }
        close(lock);
    }
    cannotOpen(name, "could not be opened for reading");
}

}  // namespace

RollUpdate appendToRoll(const char* name, const std::string& newRecord,
                        std::vector<std::string>& records) {
    records.clear();
    std::string roll;
    struct stat status {};
    int lock = -1;
    RollUpdate refused = RollUpdate::NotRewritten;
    const int fd = openLocked(name, roll, status, lock, refused);
    if (fd < 0) {
        if (lock >= 0) {
            close(lock);
        }
        return refused;
    }
    std::string text;
    const bool read = readAll(fd, text);
    records = splitRecords(text);
    RollUpdate update = RollUpdate::Recorded;
    if (!read) {
        update = RollUpdate::Unreadable;
    } else if (!userMayWrite(status)) {
        update = RollUpdate::ReadOnly;
    } else {
        std::string fresh;
        for (const std::string& record : records) {
            fresh += record + '\n';
        }
        fresh += newRecord;
        if (!replaceRoll(roll, status, fresh)) {
            update = RollUpdate::NotRewritten;
        }
    }
    close(fd);
    close(lock);  // and with it the lock
    return update;
}

void checkRoll(const char* name) {
    struct stat status {};
    bool notAFile = false;
    const int fd = openRegular(resolve(name), status, notAFile);
    if (fd < 0) {
        cannotOpen(name, notAFile ? "is not a regular file" : "could not be opened for reading");
    }
    close(fd);
}
