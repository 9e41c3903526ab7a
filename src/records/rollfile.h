#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// winners.dat on disk: found, locked, read and replaced whole, so that two
// games ending together, a failing disk or a planted file never cost a record
// and nothing but a regular file is ever written.

// What became of the new record.
enum class RollUpdate {
    Recorded,
    NotAFile,      // a device, a FIFO, a folder: left alone, not read
    Unreadable,    // reading failed part-way: the roll is left as it was
    ReadOnly,      // the mode bits deny the user writing: left as it was
    NotRewritten,  // the new roll could not be written: the old one stays
};

// Appends `newRecord` (one line, its line end included) to the roll `name`.
// `records` receives the roll's records as they stand in the file, read
// before the new one was added. Stops the game when the roll cannot be opened
// for reading.
RollUpdate appendToRoll(const char* name, const std::string& newRecord,
                        std::vector<std::string>& records);

// Stops the game, as appendToRoll would at the end of it, unless `name` can be
// opened for reading and is a regular file.
void checkRoll(const char* name);

// The calls that read, write and flush the roll.
// Seam for tests: the game keeps ::read, ::write and ::fsync; a test replaces
// them with calls that fail part-way.
struct RollCalls {
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    int (*fsync)(int fd);
};
extern RollCalls rollCalls;
