/*
 * Opens a path only if it names a regular file, and reads descriptors in bounded steps. The caller
 * owns the descriptor openRegularFile returns and passes it to a reader; readWholeFile is
 * readInSteps with an appending callback.
 */
#include "records/regularfile.h"

#include <fcntl.h>

#include <cerrno>

int openRegularFile(const std::string& path, int flags, struct stat& status, bool& notAFile) {
    notAFile = false;
    if (::lstat(path.c_str(), &status) != 0) {
        return -1;
    }
    // Looked at before opening, so that no device is ever opened.
    if (!S_ISREG(status.st_mode)) {
        notAFile = true;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        notAFile = errno == ELOOP;  // swapped for a link since
        return -1;
    }
    // Refills `status` from the descriptor, so the caller's device and inode belong to the file
    // opened, even if the path was replaced after lstat.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        notAFile = true;
        return -1;
    }
    return fd;
}

ReadEnd readInSteps(int fd, size_t limit, ReadCall read,
                    const std::function<void(std::string_view)>& take) {
    char buffer[65536];
    size_t total = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return ReadEnd::Whole;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ReadEnd::Failed;
        }
        total += static_cast<size_t>(got);
        // Checked before `take`, so the step that crosses the limit is dropped whole: with limit
        // 100000, two full reads total 131072 and only the first 65536 bytes are delivered.
        if (total > limit) {
            return ReadEnd::TooLarge;
        }
        take(std::string_view(buffer, static_cast<size_t>(got)));
    }
}

// `bytes` is not cleared first, and keeps the earlier steps on Failed or TooLarge.
ReadEnd readWholeFile(int fd, size_t limit, std::string& bytes, ReadCall read) {
    return readInSteps(fd, limit, read, [&](std::string_view step) { bytes.append(step); });
}
