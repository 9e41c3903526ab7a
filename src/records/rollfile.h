#pragma once

#include <functional>
#include <string>

#include "platform/files.h"

// winners.dat on disk: found, locked, read and replaced whole, so that two
// games ending together, a failing disk or a planted file never cost a record
// and nothing but a regular file is ever written. The roll is read and the
// new one written a step at a time, so that a roll of any size costs little
// memory.

// What became of the new record.
enum class RollUpdate {
    Recorded,
    AlreadyRecorded,  // found in the roll the claim says it went into
    NotAFile,         // a device, a FIFO, a folder: left alone, not read
    Unreadable,       // reading failed part-way: the roll is left as it was
    ReadOnly,         // the mode bits deny the user writing: left as it was
    NotRewritten,     // the new roll could not be written: the old one stays
};

// Which roll a record was read from: the file (device and inode) that was
// winners.dat when it was opened. Once the record is in, winners.dat is
// another file.
struct RollClaim {
    bool known = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// Appends `newRecord` (one line, its line end included) to the roll `name`.
// `shown` receives the roll's records as they stand in the file, one at a
// time as they are read. Stops the game when the roll cannot be opened for
// reading.
//
// With `earlier` known the record may be in already: when winners.dat is no
// longer that file and holds the record, nothing is written and the last
// copy of the record is not passed to `shown`. `claim`, when set, is told the
// roll once it is open and locked, before anything is written; when it
// returns false the roll is left as it is (NotRewritten).
RollUpdate appendToRoll(const char* name, const std::string& newRecord,
                        const std::function<void(const std::string& record)>& shown,
                        const RollClaim& earlier = RollClaim(),
                        const std::function<bool(const RollClaim& roll)>& claim = nullptr);

// Stops the game, as appendToRoll would at the end of it, unless `name` can be
// opened for reading and is a regular file.
void checkRoll(const char* name);

// The calls that read, write and flush the roll.
// Seam for tests: the game keeps platform::readSome, writeSome and syncAll; a
// test replaces them with calls that fail part-way.
struct RollCalls {
    platform::ReadCall read;
    platform::WriteCall write;
    platform::SyncCall sync;
};
// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern RollCalls rollCalls;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
