#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "records/journal.h"

// A journal on disk. Each game keeps its own file in the working directory,
// named unfinished-game-PID.dat (the name an earlier version kept,
// unfinished-game.dat, is read as one of them), and holds it locked
// for as long as it runs, so that no other start removes, offers or takes it
// up meanwhile.

// Whether `name` (no folder) is a journal's name.
bool isJournalName(const std::string& name);

// The journal names in the working directory, sorted.
std::vector<std::string> journalNames();

// What opening a journal found.
enum class JournalFound {
    Opened,      // open, locked and read
    Busy,        // held by a game that is running, or gone: not to be touched
    Begun,       // empty: a game making it right now (or killed doing so)
    NotAFile,    // a link, a FIFO, a device, a folder
    TooLarge,    // more than any journal holds
    NotOwned,    // another user's
    Unopenable,  // cannot be opened or read
};

// The calls that change a journal's file.
// Seam for tests: the game keeps platform::writeSome, syncData, truncateTo and
// nameFile; a test replaces them with calls that fail.
struct JournalCalls {
    platform::WriteCall write;
    platform::SyncCall syncData;
    platform::TruncateCall truncate;
    platform::NameCall name;
};
// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern JournalCalls journalCalls;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// One journal file, open and locked. Each record goes to the file with one
// write, followed by a flush of its data, so that after a crash the file ends at a
// whole record. Once a write fails nothing more is written (a torn record
// ends the reading anyway); the file stays locked.
class JournalFile {
  public:
    JournalFile() = default;
    ~JournalFile();

    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Opens, locks and reads the journal at `path`. Anything but Opened
    // leaves the file as it is, and this object closed.
    JournalFound open(const std::string& path, JournalContents& contents);

    // A fresh journal (readable and writable by the owner only) under a name
    // of its own, holding `records`: the file is whole and locked before it
    // has a name, and its folder is flushed once it has.
    bool create(const std::string& records);

    // The open journal cut back to its first `keep` bytes.
    bool cutBack(size_t keep);

    bool append(const std::string& record);

    // Deletes the file, if it is still the one opened, and closes it. False
    // when it is still there.
    bool remove();
    // Closes it, leaving the file.
    void close();

    bool isOpen() const { return file_.isOpen(); }
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    bool createNamed(const std::string& records);
    bool writeRecord(const std::string& record);

    platform::File file_;
    bool failed_ = false;
    std::string path_;
};
