/*
 * Compares each file of kShippedFiles with the player's copy and rewrites the copies that differ.
 * refreshShippedFiles reads a shipped file whole into memory, holdsBytes checks the copy against
 * those bytes, and copyInto replaces it through a temporary file. The first failure ends the run,
 * so names earlier in the list may be fresh while later ones are still old.
 */
#include "platform/playerfolder.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/output.h"

namespace platform {

namespace {

// Larger than any file the game ships.
constexpr std::size_t kLargestShipped = 1 << 20;

bool holdsBytes(const std::string& path, const std::string& bytes) {
    FoundFile found = openRegularFile(path, Access::Read);
    // A copy that is missing, unreadable or not a regular file counts as differing, which sends it
    // on to copyInto.
    if (found.found != Found::Opened) {
        return false;
    }
    std::string held;
    return readWholeFile(found.file, bytes.size(), held) == ReadEnd::Whole && held == bytes;
}

bool copyInto(const std::string& target, const std::string& bytes) {
    std::string temporary;
    File file = createBeside(target, temporary);
    if (!file.isOpen()) {
        return false;
    }
    const bool whole = writeAll(file.handle(), bytes.data(), bytes.size()) &&
                       syncData(file.handle()) && file.close();
    if (whole && replaceFile(temporary, target)) {
        return true;
    }
    // removeFile may change errno, and refreshShippedFiles builds its message from the reason left
    // here.
    const int reason = errno;
    removeFile(temporary);
    errno = reason;
    return false;
}

}  // namespace

bool refreshShippedFiles(const std::string& from, const std::string& to, char separator,
                         std::string& problem) {
    for (const char* name : kShippedFiles) {
        const std::string source = from + separator + name;
        const std::string target = to + separator + name;
        FoundFile shipped = openRegularFile(source, Access::Read);
        if (shipped.found == Found::Missing) {
            continue;
        }
        std::string bytes;
        if (shipped.found != Found::Opened ||
            readWholeFile(shipped.file, kLargestShipped, bytes) != ReadEnd::Whole) {
            problem = source + " cannot be read";
            return false;
        }
        FileStatus standing;
        const bool there = statusAt(target, standing);
        // On POSIX statusAt does not follow links, so even a dangling link named winners.dat
        // counts as there and stays.
        if ((there && std::strcmp(name, "winners.dat") == 0) ||
            (there && standing.kind == FileKind::Folder) || holdsBytes(target, bytes)) {
            continue;
        }
        if (!copyInto(target, bytes)) {
            problem = target + " cannot be written: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace platform
