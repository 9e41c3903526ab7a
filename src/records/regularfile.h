#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The one way the records open and read the files they find: nothing but a
// regular file is ever opened, and nothing is read without a bound.

// Opens the regular file at `path` with `flags` (O_RDONLY or O_RDWR) without
// following a link there, without waiting on a FIFO and without opening a
// device: it is looked at before it is opened and checked again after. -1 with
// `notAFile` set for anything else; -1 with it clear when it cannot be opened
// (errno says why).
int openRegularFile(const std::string& path, int flags, struct stat& status, bool& notAFile);

enum class ReadEnd { Whole, Failed, TooLarge };
using ReadCall = ssize_t (*)(int fd, void* buffer, size_t size);

// Reads `fd` to its end a step at a time, handing each step to `take`. Stops
// at a failed read, and once more than `limit` bytes have come.
ReadEnd readInSteps(int fd, size_t limit, ReadCall read,
                    const std::function<void(std::string_view)>& take);

// The same, into one string.
ReadEnd readWholeFile(int fd, size_t limit, std::string& bytes, ReadCall read = ::read);
