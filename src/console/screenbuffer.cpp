#include "console/screenbuffer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "console/charset.h"

const char* const kClearMarker = "\x1b[CLS]";

size_t writeAttributeMarker(int attribute, char* out) {
    char* end = out;
    *end++ = '\x1b';
    *end++ = '[';
    *end++ = 'A';
    end = std::to_chars(end, out + kMaxMarkerLength - 1, attribute).ptr;
    *end++ = ']';
    return static_cast<size_t>(end - out);
}

std::string attributeMarker(int attribute) {
    char marker[kMaxMarkerLength];
    return std::string(marker, writeAttributeMarker(attribute, marker));
}

ScreenBuffer::ScreenBuffer(ScreenMode mode, int fd) : mode_(mode), fd_(fd) {
    pending_.reserve(1 << 16);
    setp(staging_, staging_ + kStagingSize);
}

ScreenBuffer::ScreenBuffer(ScreenMode mode, std::string* sink) : mode_(mode), sink_(sink) {
    pending_.reserve(1 << 12);
    setp(staging_, staging_ + kStagingSize);
}

ScreenBuffer::~ScreenBuffer() {
    flushPending();
}

void ScreenBuffer::writeRaw(std::string_view bytes) {
    drain();
    if (!silent_) {
        pending_.append(bytes);
    }
}

const std::string& ScreenBuffer::pending() {
    drain();
    return pending_;
}

void ScreenBuffer::drain() {
    if (silent_) {
        setp(staging_, staging_ + kStagingSize);
        return;
    }
    const char* end = pptr();
    if (mode_ == ScreenMode::Terminal) {
        for (const char* p = pbase(); p < end; ++p) {
            const unsigned char byte = static_cast<unsigned char>(*p);
            if (byte == '\n') {
                pending_ += '\n';
            } else {
                pending_ += glyphBytes(byte);
            }
        }
    } else {
        for (const char* p = pbase(); p < end; ++p) {
            pending_ += *p;
            if (*p == '\x1b') {
                pending_ += '\x1b';  // doubled, so no game byte reads as a marker
            }
        }
    }
    setp(staging_, staging_ + kStagingSize);
}

ScreenBuffer::int_type ScreenBuffer::overflow(int_type ch) {
    drain();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int ScreenBuffer::sync() {
    // A stream flush does not write: the screen leaves in one piece when the
    // game next waits for the keyboard.
    return 0;
}

namespace {

// Terminals that know synchronized output show a batch at once; others
// ignore these.
constexpr std::string_view kBeginBatch = "\x1b[?2026h";
constexpr std::string_view kEndBatch = "\x1b[?2026l";

// Writes all the pieces with as few write(2) calls as the descriptor takes:
// one, unless it accepts only part of them.
void writeAll(int fd, std::string_view first, std::string_view second, std::string_view third) {
    iovec parts[3] = {{const_cast<char*>(first.data()), first.size()},
                      {const_cast<char*>(second.data()), second.size()},
                      {const_cast<char*>(third.data()), third.size()}};
    iovec* part = parts;
    int count = 3;
    while (count > 0) {
        ssize_t written = ::writev(fd, part, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // the terminal is gone; there is nobody left to show it to
        }
        size_t done = static_cast<size_t>(written);
        while (count > 0 && done >= part->iov_len) {
            done -= part->iov_len;
            ++part;
            --count;
        }
        if (count > 0) {
            part->iov_base = static_cast<char*>(part->iov_base) + done;
            part->iov_len -= done;
        }
    }
}

}  // namespace

void ScreenBuffer::setSilent(bool silent) {
    drain();
    silent_ = silent;
}

void ScreenBuffer::markScreenStart() {
    drain();
    screenStart_ = pending_.size();
    screenStarted_ = true;
}

void ScreenBuffer::keepShownScreen() {
    size_t from = 0;
    size_t length = shownLength_;
    if (screenStarted_) {
        from = screenStart_;
        length = 0;
        screenStarted_ = false;
    }
    const size_t room = kShownCapacity - length;
    const size_t add = std::min(room, pending_.size() - from);
    std::memcpy(shown_ + length, pending_.data() + from, add);
    shownLength_ = length + add;
}

void ScreenBuffer::flushPending() {
    drain();
    if (pending_.empty() || silent_) {
        return;
    }
    if (mode_ == ScreenMode::Terminal) {
        keepShownScreen();
    }
    const bool batch = mode_ == ScreenMode::Terminal;
    const std::string_view begin = batch ? kBeginBatch : std::string_view();
    const std::string_view end = batch ? kEndBatch : std::string_view();
    if (sink_ != nullptr) {
        sink_->append(begin);
        sink_->append(pending_);
        sink_->append(end);
    } else if (fd_ >= 0) {
        writeAll(fd_, begin, pending_, end);
    }
    bytesFlushed_ += static_cast<long long>(begin.size() + pending_.size() + end.size());
    ++writesMade_;
    pending_.clear();
}
