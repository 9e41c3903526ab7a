#include "console/screenbuffer.h"

#include <unistd.h>

#include <cerrno>

#include "console/cp437.h"

const char* const kClearMarker = "\x1b[CLS]";

std::string attributeMarker(int attribute) {
    return "\x1b[A" + std::to_string(attribute) + "]";
}

ScreenBuffer::ScreenBuffer(ScreenMode mode, int fd) : mode_(mode), fd_(fd) {
    pending_.reserve(1 << 16);
}

ScreenBuffer::ScreenBuffer(ScreenMode mode, std::string* sink) : mode_(mode), sink_(sink) {
    pending_.reserve(1 << 12);
}

ScreenBuffer::~ScreenBuffer() { flushPending(); }

void ScreenBuffer::writeRaw(std::string_view bytes) { pending_.append(bytes); }

void ScreenBuffer::put(unsigned char byte) {
    if (mode_ == ScreenMode::Terminal) {
        if (byte == '\n') {
            pending_ += '\n';
        } else {
            pending_ += cp437Utf8(byte);
        }
    } else {
        pending_ += static_cast<char>(byte);
        if (byte == 0x1b) {
            pending_ += static_cast<char>(byte);
        }
    }
}

ScreenBuffer::int_type ScreenBuffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    put(static_cast<unsigned char>(traits_type::to_char_type(ch)));
    return ch;
}

std::streamsize ScreenBuffer::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) {
        put(static_cast<unsigned char>(s[i]));
    }
    return n;
}

int ScreenBuffer::sync() {
    // A stream flush does not write: the screen leaves in one piece when the
    // game next waits for the keyboard.
    return 0;
}

void ScreenBuffer::flushPending() {
    if (pending_.empty()) {
        return;
    }
    if (sink_ != nullptr) {
        sink_->append(pending_);
    } else if (fd_ >= 0) {
        const char* data = pending_.data();
        size_t left = pending_.size();
        while (left > 0) {
            ssize_t written = ::write(fd_, data, left);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;  // the terminal is gone; there is nobody left to show it to
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    bytesFlushed_ += static_cast<long long>(pending_.size());
    ++writesMade_;
    pending_.clear();
}
