/*
 * Looks at folder entries and makes or changes folders with a given group and permissions. Changes
 * go through a descriptor from openFolder, not through the path, so a folder swapped for a link
 * midway is refused rather than followed.
 */
#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

EntryStatus describe(const struct stat& st) {
    EntryStatus status;
    status.kind = S_ISDIR(st.st_mode)    ? EntryKind::Folder
                  : S_ISSOCK(st.st_mode) ? EntryKind::Socket
                                         : EntryKind::Other;
    status.owner = st.st_uid;
    status.group = st.st_gid;
    // Keeps the permission bits and drops the file type: a folder's 040750 becomes 0750.
    status.permissions = static_cast<unsigned>(st.st_mode) & 07777u;
    status.modified = static_cast<long long>(st.st_mtime);
    return status;
}

// The folder itself, never a link in its place.
int openFolder(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

bool entryStatus(const std::string& path, EntryStatus& status) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return false;
    }
    status = describe(st);
    return true;
}

FolderMade makeFolder(const std::string& path, long group, unsigned permissions) {
    // Made for its owner alone; the group is set next and the wider permissions last, so nobody
    // else gets in before the group is right.
    if (::mkdir(path.c_str(), 0700) != 0) {
        return errno == EEXIST ? FolderMade::AlreadyThere : FolderMade::Failed;
    }
    const int fd = openFolder(path);
    if (fd < 0) {
        return FolderMade::Failed;
    }
    // An owner of -1 leaves the owner as it is, and a negative `group` skips the step.
    bool ok = group < 0 || ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) == 0;
    ok = ok && ::fchmod(fd, static_cast<mode_t>(permissions)) == 0;
    const int why = errno;
    ::close(fd);
    errno = why;
    return ok ? FolderMade::Made : FolderMade::Failed;
}

bool changeFolderPermissions(const std::string& path, const EntryStatus& expected,
                             unsigned permissions) {
    const int fd = openFolder(path);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        // Compared through the same descriptor that fchmod uses, so the folder checked is the
        // folder changed.
        const EntryStatus found = describe(st);
        ok = found.owner == expected.owner && found.group == expected.group &&
             found.permissions == expected.permissions;
    }
    ok = ok && ::fchmod(fd, static_cast<mode_t>(permissions)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
