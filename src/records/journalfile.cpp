#include "records/journalfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/output.h"
#include "records/regularfile.h"

JournalCalls journalCalls = {::write, ::fdatasync, ::ftruncate, ::linkat};

namespace {

const char* const kOldName = "unfinished-game.dat";
const std::string kPrefix = "unfinished-game-";
const std::string kSuffix = ".dat";
// Names tried for one game: PID, then PID-1 up to PID-99.
constexpr int kNameTries = 100;

std::string nameFor(int attempt) {
    std::string name = kPrefix + std::to_string(::getpid());
    if (attempt > 0) {
        name += '-' + std::to_string(attempt);
    }
    return name + kSuffix;
}

void flushFolder() {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

bool lockNow(int fd, bool wait) {
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool isJournalName(const std::string& name) {
    if (name == kOldName) {
        return true;
    }
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.size() > 48 ||
        name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    return middle.front() != '-' && std::all_of(middle.begin(), middle.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '-';
           });
}

std::vector<std::string> journalNames() {
    std::vector<std::string> names;
    DIR* folder = ::opendir(".");
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        if (isJournalName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

JournalFile::~JournalFile() {
    close();
}

JournalFound JournalFile::open(const std::string& path, JournalContents& contents) {
    close();
    struct stat status {};
    bool notAFile = false;
    const int fd = openRegularFile(path, O_RDWR, status, notAFile);
    if (fd < 0) {
        if (notAFile) {
            return JournalFound::NotAFile;
        }
        if (errno == ENOENT) {
            return JournalFound::Busy;  // removed since it was listed
        }
        return status.st_uid != ::geteuid() ? JournalFound::NotOwned : JournalFound::Unopenable;
    }
    JournalFound found = JournalFound::Opened;
    if (status.st_uid != ::geteuid()) {
        found = JournalFound::NotOwned;
    } else if (!lockNow(fd, false)) {
        found = errno == EWOULDBLOCK ? JournalFound::Busy : JournalFound::Unopenable;
    } else if (::fstat(fd, &status) != 0) {
        found = JournalFound::Unopenable;
    } else if (status.st_nlink == 0) {
        found = JournalFound::Busy;  // removed by the game that held it, just now
    } else if (status.st_size == 0) {
        found = JournalFound::Begun;
    } else if (static_cast<unsigned long long>(status.st_size) > kMaxJournalSize) {
        found = JournalFound::TooLarge;
    } else {
        std::string bytes;
        const ReadEnd end = readWholeFile(fd, kMaxJournalSize, bytes);
        if (end == ReadEnd::TooLarge) {
            found = JournalFound::TooLarge;
        } else if (end == ReadEnd::Failed) {
            found = JournalFound::Unopenable;
        } else {
            contents = parseJournal(bytes);
        }
    }
    if (found != JournalFound::Opened) {
        ::close(fd);
        return found;
    }
    fd_ = fd;
    path_ = path;
    failed_ = false;
    return found;
}

bool JournalFile::create(const std::string& records) {
    close();
    failed_ = true;
    // Unnamed until it is whole and locked: no other start ever sees it
    // half-made.
    const int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return createNamed(records);
    }
    fd_ = fd;
    ::fchmod(fd, 0600);
    if (!lockNow(fd, true) || !writeRecord(records)) {
        close();
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameTries && path_.empty(); ++attempt) {
        const std::string name = nameFor(attempt);
        if (journalCalls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                                AT_SYMLINK_FOLLOW) == 0) {
            path_ = name;
        } else if (errno == ENOENT) {
            close();  // no /proc to name it through
            return createNamed(records);
        } else if (errno != EEXIST) {
            close();
            return false;
        }
    }
    if (path_.empty()) {
        close();
        return false;
    }
    flushFolder();
    failed_ = false;
    return true;
}

// Where a file cannot be made unnamed: it is named at once and locked straight
// after. A start that finds it empty meanwhile leaves it alone.
bool JournalFile::createNamed(const std::string& records) {
    int fd = -1;
    for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
        const std::string name = nameFor(attempt);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path_ = name;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    fd_ = fd;
    ::fchmod(fd, 0600);
    if (!lockNow(fd, true) || !writeRecord(records)) {
        return false;  // still held, failed: nothing more is written
    }
    flushFolder();
    failed_ = false;
    return true;
}

bool JournalFile::cutBack(size_t keep) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    if (journalCalls.ftruncate(fd_, static_cast<off_t>(keep)) != 0 ||
        ::lseek(fd_, 0, SEEK_END) != static_cast<off_t>(keep)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool JournalFile::append(const std::string& record) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    if (!writeRecord(record)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool JournalFile::writeRecord(const std::string& record) {
    // A part-written record is a torn one, ignored on reading; nothing after
    // it could be read either.
    return platform::writeAll(fd_, record.data(), record.size(), journalCalls.write) &&
           journalCalls.fdatasync(fd_) == 0;
}

bool JournalFile::remove() {
    bool gone = true;
    if (fd_ >= 0 && !path_.empty()) {
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd_, &opened) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
            sameFile(opened, named)) {
            gone = ::unlink(path_.c_str()) == 0;
        }
    }
    close();
    return gone;
}

void JournalFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}
