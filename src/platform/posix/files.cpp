/*
 * Opens, describes, locks, names, syncs and replaces files through POSIX calls. Functions that
 * open something hand back a File, closed when they fail, and each struct stat passes through
 * describe to become a FileStatus. A file is replaced in steps: createBeside makes a temporary in
 * the target's folder, the caller fills and syncs it, replaceFile renames it over the target, and
 * syncFolder makes the rename last. The alternative for a new file is createUnnamed followed by
 * nameFile, which gives the file its name only once it is ready.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Whether the mode bits let the user `self` write the file.
bool mayWrite(const struct stat& status, uid_t self) {
    // Just one set of bits counts, as in the kernel's own check: the owner's, else the group's,
    // else the others'. A file of mode 0466 is not writable by its owner, though everyone else may
    // write it.
    if (status.st_uid == self) {
        return (status.st_mode & S_IWUSR) != 0;
    }
    bool inGroup = status.st_gid == ::getegid();
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    // A failed getgroups gives -1, so the loop does not run and the effective group alone decides.
    for (int i = 0; i < count && !inGroup; ++i) {
        inGroup = groups[i] == status.st_gid;
    }
    return (status.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

FileStatus describe(const struct stat& status) {
    FileStatus described;
    // Devices, sockets and named pipes match no branch and keep the kind a new FileStatus starts
    // with.
    if (S_ISREG(status.st_mode)) {
        described.kind = FileKind::Regular;
    } else if (S_ISDIR(status.st_mode)) {
        described.kind = FileKind::Folder;
    } else if (S_ISLNK(status.st_mode)) {
        described.kind = FileKind::Link;
    }
    described.device = static_cast<unsigned long long>(status.st_dev);
    described.inode = static_cast<unsigned long long>(status.st_ino);
    described.size = static_cast<unsigned long long>(status.st_size);
    described.links = static_cast<unsigned long long>(status.st_nlink);
    const uid_t self = ::geteuid();
    described.ownedByUser = status.st_uid == self;
    described.userMayWrite = mayWrite(status, self);
    return described;
}

File openFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? File() : File(fd);
}

// A file made for the records is its owner's alone, whatever the umask.
void ownerOnly(int fd) {
    // open narrows its mode by the umask: under 0277 a file asked for with 0600 comes out as 0400,
    // and this puts 0600 back.
    if (::fchmod(fd, 0600) != 0) {
        // The mode it was made with stands, the umask's narrowing included.
    }
}

}  // namespace

bool File::close() {
    if (!open_) {
        return true;
    }
    // Marked closed before the call and left so if it fails: Linux frees the descriptor even when
    // close reports an error, and a second close could hit a number already reused by another
    // open.
    open_ = false;
    return ::close(handle_) == 0;
}

bool statusOf(const File& file, FileStatus& status) {
    struct stat found {};
    if (!file.isOpen() || ::fstat(file.handle(), &found) != 0) {
        return false;
    }
    status = describe(found);
    return true;
}

bool statusAt(const std::string& path, FileStatus& status) {
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0) {
        return false;
    }
    status = describe(found);
    return true;
}

// Looks at the path twice, by lstat before opening and by fstat on the descriptor after, so that
// only a regular file comes back as Opened. On NotAFile from the first look, the status tells the
// caller what stands there instead.
FoundFile openRegularFile(const std::string& path, Access access) {
    FoundFile result;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        result.found = errno == ENOENT ? Found::Missing : Found::Failed;
        return result;
    }
    // Looked at before opening, so that no device is ever opened.
    if (!S_ISREG(status.st_mode)) {
        result.status = describe(status);
        result.found = Found::NotAFile;
        return result;
    }
    // These flags cover a path swapped after lstat: O_NONBLOCK keeps a named pipe from holding up
    // the open, O_NOCTTY keeps a terminal from becoming the controlling one, and O_NOFOLLOW
    // refuses a link.
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOFOLLOW |
                      O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // ELOOP: swapped for a link since it was looked at.
        const int why = errno;
        result.found = why == ELOOP    ? Found::NotAFile
                       : why == ENOENT ? Found::Missing
                                       : Found::Failed;
        result.status = describe(status);
        // describe makes system calls that may change errno, so the open's own reason is put back.
        errno = why;
        return result;
    }
    File file(fd);
    // fstat sees what was really opened, whatever the path names by now.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.found = Found::NotAFile;
        return result;
    }
    result.status = describe(status);
    result.file = std::move(file);
    result.found = Found::Opened;
    return result;
}

std::ptrdiff_t readSome(FileHandle file, void* buffer, std::size_t size) {
    return ::read(file, buffer, size);
}

bool syncData(FileHandle file) {
    // Flushes the contents and the metadata needed to read them back, such as the size, but not
    // the times; syncAll flushes those too.
    return ::fdatasync(file) == 0;
}

bool syncAll(FileHandle file) {
    return ::fsync(file) == 0;
}

bool truncateTo(FileHandle file, std::uint64_t length) {
    const auto end = static_cast<off_t>(length);
    // ftruncate leaves the offset where it was. After a cut from 100 bytes to 40, a write at
    // offset 100 would leave 60 zero bytes between, so the offset moves to the new end.
    return ::ftruncate(file, end) == 0 && ::lseek(file, 0, SEEK_END) == end;
}

// flock: the lock belongs to the open file, so a second open of the same
// file, in this process too, is kept out.
Lock tryLockExclusive(const File& file) {
    while (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return Lock::HeldElsewhere;
        }
        if (errno != EINTR) {
            return Lock::Failed;
        }
    }
    return Lock::Taken;
}

bool lockExclusive(const File& file) {
    // Waits until the lock is free; a signal caught meanwhile only starts the wait again.
    while (::flock(file.handle(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

File createUnnamed(const std::string& folder) {
    // O_TMPFILE makes a file without a name, gone once its last descriptor closes unless nameFile
    // links it first. Not every file system offers it, and the open fails there.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return File();
    }
    ownerOnly(fd);
    return File(fd);
}

// Linked through its entry in /proc: where there is none, ENOENT.
Naming nameFile(FileHandle file, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    // AT_SYMLINK_FOLLOW links the open file itself rather than the symbolic link in /proc. linkat
    // never replaces an existing name, so a taken one ends in EEXIST.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return Naming::Named;
    }
    if (errno == ENOENT) {
        return Naming::Unsupported;
    }
    return errno == EEXIST ? Naming::NameTaken : Naming::Failed;
}

Naming createNamed(const std::string& path, File& file) {
    // O_EXCL makes the check for the name and its creation one step, so two callers cannot both
    // make the file; a link at the name counts as taken.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST ? Naming::NameTaken : Naming::Failed;
    }
    ownerOnly(fd);
    file = File(fd);
    return Naming::Named;
}

File createBeside(const std::string& path, std::string& name) {
    std::string made = path + ".XXXXXX";
    // mkostemp writes the chosen letters over the six X's, so `made` holds the real name
    // afterwards. Staying in the target's folder keeps both on one file system, which rename
    // needs.
    const int fd = ::mkostemp(&made[0], O_CLOEXEC);
    if (fd < 0) {
        name.clear();
        return File();
    }
    name = made;
    return File(fd);
}

bool copyPermissions(const File& model, const File& file) {
    struct stat status {};
    if (::fstat(model.handle(), &status) != 0) {
        return false;
    }
    if (::fchown(file.handle(), status.st_uid, status.st_gid) != 0) {
        // Not ours to give away: the file stays this user's.
    }
    // Set after the owner, because a change of owner can clear the set-user-ID and set-group-ID
    // bits.
    return ::fchmod(file.handle(), status.st_mode & 07777) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool syncFolder(const std::string& folder, SyncCall sync) {
    const File opened = openFolder(folder);
    return opened.isOpen() && sync(opened.handle());
}

// The folder itself is locked: it stays where it is while files are renamed
// into it, so the lock outlives every file it guards.
File lockFolder(const std::string& folder) {
    File opened = openFolder(folder);
    // A folder that opened but could not be locked is not handed back, so an open result means the
    // lock is held.
    if (opened.isOpen() && !lockExclusive(opened)) {
        return File();
    }
    return opened;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // Copied at once, since the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

std::string resolvePath(const std::string& path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) {
        return std::string();
    }
    return real;
}

}  // namespace platform
