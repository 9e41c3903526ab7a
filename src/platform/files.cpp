// What the files' seam does the same way on every system: an open file's
// moves, and reading in steps with a bound, over the one-step read each
// system gives.
#include "platform/files.h"

#include <cerrno>
#include <utility>

namespace platform {

File::File(File&& other) noexcept
    : handle_(other.handle_), open_(std::exchange(other.open_, false)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

ReadEnd readInSteps(const File& file, std::size_t limit, ReadCall read,
                    const std::function<void(std::string_view)>& take) {
    char buffer[65536];
    std::size_t total = 0;
    for (;;) {
        const std::ptrdiff_t got = read(file.handle(), buffer, sizeof buffer);
        if (got == 0) {
            return ReadEnd::Whole;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ReadEnd::Failed;
        }
        total += static_cast<std::size_t>(got);
        if (total > limit) {
            return ReadEnd::TooLarge;
        }
        take(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

ReadEnd readWholeFile(const File& file, std::size_t limit, std::string& bytes, ReadCall read) {
    return readInSteps(file, limit, read, [&](std::string_view step) { bytes.append(step); });
}

}  // namespace platform
