#include "console/keyboardbuffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/screenbuffer.h"

KeyboardBuffer::KeyboardBuffer(int fd, ScreenBuffer* screen) : fd_(fd), screen_(screen) {
    setg(nullptr, nullptr, nullptr);
}

bool KeyboardBuffer::inputWaiting() const {
    pollfd request{fd_, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&request, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

KeyboardBuffer::int_type KeyboardBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    decoded_.clear();
    while (decoded_.empty() && !ended_) {
        if (screen_ != nullptr && !inputWaiting()) {
            screen_->flushPending();
        }
        unsigned char raw[4096];
        ssize_t got = ::read(fd_, raw, sizeof raw);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ended_ = true;
            decoder_.finish(decoded_);
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            decoder_.feed(raw[i], decoded_);
        }
    }
    if (decoded_.empty()) {
        return traits_type::eof();
    }
    char* begin = &decoded_[0];
    setg(begin, begin, begin + decoded_.size());
    return traits_type::to_int_type(*gptr());
}
