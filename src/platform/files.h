#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/output.h"

// The files the records keep (the journal, the roll of winners), as the
// operating system holds them. Every call whose form differs between systems
// is here, named for what the records need rather than for the call that
// does it, so that a build for another system fills this header with its own
// handles and calls and the records stay as they are. The POSIX build's is in
// posix/files.cpp.
//
// Failures are told by the result; where a caller needs to know why, the
// reason is in errno, with the values <cerrno> names.

namespace platform {

using FileHandle = Handle;

// An open file, closed when it goes.
class File {
  public:
    File() = default;
    explicit File(FileHandle handle) : handle_(handle), open_(true) {}
    ~File() { close(); }

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return open_; }
    FileHandle handle() const { return handle_; }

    // False when closing fails: some file systems report a write's failure
    // only then.
    bool close();

  private:
    FileHandle handle_{};
    bool open_ = false;
};

enum class FileKind { Regular, Folder, Link, Other };

// What the records ask of a file they find: what it is, which one it is, and
// whose.
struct FileStatus {
    FileKind kind = FileKind::Other;
    // Together they name one file for as long as it exists, whatever names it
    // has meanwhile.
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long size = 0;
    unsigned long long links = 0;  // its names: 0 once it has been removed
    bool ownedByUser = false;      // the game's user's own
    // The permissions let the game's user write it. A superuser is held to
    // them too: a file made read-only was made so on purpose.
    bool userMayWrite = false;
};

bool statusOf(const File& file, FileStatus& status);
// The entry at `path` itself: a link is told as one, not followed.
bool statusAt(const std::string& path, FileStatus& status);

enum class Access { Read, ReadWrite };

enum class Found {
    Opened,
    NotAFile,  // a link, a folder, a FIFO, a device: never opened through
    Missing,
    Failed,  // there, but it cannot be opened (errno says why)
};

struct FoundFile {
    Found found = Found::Failed;
    File file;  // open when found is Opened
    // The open file's status; when it could not be opened, the entry's, if
    // that could be read.
    FileStatus status;
};

// Opens the regular file at `path` and nothing else: a link there is not
// followed, a FIFO is not waited on, a device is never opened (the entry is
// looked at before it is opened, and what was opened is looked at again).
FoundFile openRegularFile(const std::string& path, Access access);

// One step of reading or writing: the bytes moved, 0 at the end of a file,
// -1 when it failed. Where errno is EINTR the step is made again. The records'
// tests put calls of their own in their place.
using ReadCall = std::ptrdiff_t (*)(FileHandle file, void* buffer, std::size_t size);
std::ptrdiff_t readSome(FileHandle file, void* buffer, std::size_t size);

enum class ReadEnd { Whole, Failed, TooLarge };

// Reads `file` to its end a step at a time, handing each step to `take`, so
// that a file of any size costs one step's memory. Stops at a failed read,
// and once more than `limit` bytes have come.
ReadEnd readInSteps(const File& file, std::size_t limit, ReadCall read,
                    const std::function<void(std::string_view)>& take);
// The same, into one string.
ReadEnd readWholeFile(const File& file, std::size_t limit, std::string& bytes,
                      ReadCall read = readSome);

// A record is written whole with writeAll (output.h), whose step, WriteCall,
// the records' tests replace as they replace the reads.

// Flushes to the disk what reading the file back needs (its bytes and
// length), or everything about it, before the call returns.
using SyncCall = bool (*)(FileHandle file);
bool syncData(FileHandle file);
bool syncAll(FileHandle file);

// Cuts the file back to its first `length` bytes; the next write goes at the
// new end.
using TruncateCall = bool (*)(FileHandle file, std::uint64_t length);
bool truncateTo(FileHandle file, std::uint64_t length);

// Locks an open file against every other open of it, in this process or
// another, until it is closed; a lock is never taken through a name.
enum class Lock { Taken, HeldElsewhere, Failed };
Lock tryLockExclusive(const File& file);
// Waits as long as another holds it.
bool lockExclusive(const File& file);

// A new file in `folder`, readable and writable by its owner only, that has
// no name yet, so that nobody can find it before nameFile gives it one. Not
// open where the system or the folder cannot make such a file.
File createUnnamed(const std::string& folder);

enum class Naming {
    Named,
    NameTaken,    // something stands there already: left as it is
    Unsupported,  // an unnamed file cannot be named here after all
    Failed,
};

// Gives an unnamed file the name `path`.
using NameCall = Naming (*)(FileHandle file, const std::string& path);
Naming nameFile(FileHandle file, const std::string& path);

// A new file at `path`, readable and writable by its owner only, made there
// and not through a link: NameTaken when anything stands there.
Naming createNamed(const std::string& path, File& file);

// A new file beside `path` under a name of its own, `path` followed by a dot
// and six letters or digits (`name` receives it), for a file that replaces
// `path` once it is whole.
File createBeside(const std::string& path, std::string& name);

// Gives `file` the permissions of `model` and, where the user may give files
// away, its owner. False when the permissions could not be given.
bool copyPermissions(const File& model, const File& file);

// Puts the file `from` in the place of `to` in one step: whoever opens `to`
// meanwhile finds the old file or the new one, never neither.
bool replaceFile(const std::string& from, const std::string& to);

// Flushes a folder's entries to the disk with `sync`, so that a name given or
// replaced there survives a power cut. False where that cannot be done; the
// name stands all the same.
bool syncFolder(const std::string& folder, SyncCall sync = syncAll);

// A lock on the folder for those who change files in it, waited for, held
// until the file returned is closed. Not open when it cannot be taken.
File lockFolder(const std::string& folder);

bool removeFile(const std::string& path);

// The names in a folder, in no order, without the folder's own entries; none
// when it cannot be read.
std::vector<std::string> listFolder(const std::string& folder);

// `path` from the root, every link on the way followed; empty when nothing
// is there.
std::string resolvePath(const std::string& path);

}  // namespace platform
