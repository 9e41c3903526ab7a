#include "console/screenbuffer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/charset.h"
#include "console/writeall.h"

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
    // A model's last frame is not painted: by now the terminal has been given
    // back, and the alternate screen it would go to is gone.
    if (!modelled_) {
        flushPending();
    }
}

void ScreenBuffer::writeRaw(std::string_view bytes) {
    drain();
    if (silent_) {
        return;
    }
    pending_.append(bytes);
    if (!modelled_ && pending_.size() >= kPendingBound) {
        flushPending();
    }
}

void ScreenBuffer::useModel(int width, int height, int attribute) {
    drain();
    modelled_ = true;
    painter_.resize(width, height);
    painter_.assumeCleared(attribute);
    model_.clear(attribute);
}

void ScreenBuffer::resizeModel(int width, int height) {
    drain();
    painter_.resize(width, height);
}

void ScreenBuffer::setColours(int attribute) {
    drain();
    if (!silent_) {
        model_.setAttribute(attribute);
    }
}

void ScreenBuffer::clearModel(int attribute) {
    drain();
    if (!silent_) {
        model_.clear(attribute);
    }
}

ScreenModel* ScreenBuffer::echoModel() {
    drain();
    return modelled_ && !silent_ ? &model_ : nullptr;
}

void ScreenBuffer::setSilent(bool silent) {
    drain();
    if (silent_ && !silent) {
        coloursForgotten_ = true;
    }
    silent_ = silent;
}

bool ScreenBuffer::takeColoursForgotten() {
    const bool forgotten = coloursForgotten_;
    coloursForgotten_ = false;
    return forgotten;
}

const std::string& ScreenBuffer::pending() {
    drain();
    return pending_;
}

void ScreenBuffer::drain() {
    const char* end = pptr();
    if (silent_) {
        // dropped
    } else if (modelled_) {
        for (const char* p = pbase(); p < end; ++p) {
            if (*p == '\n') {
                model_.lineEnd();
            } else {
                model_.put(static_cast<unsigned char>(*p));
            }
        }
    } else if (mode_ == ScreenMode::Terminal) {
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
    if (!modelled_ && pending_.size() >= kPendingBound) {
        flushPending();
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

}  // namespace

void ScreenBuffer::flushPending() {
    drain();
    if (silent_) {
        return;  // what was written before the silence leaves after it
    }
    if (modelled_) {
        int row = 0;
        int column = 0;
        model_.layout(painter_.width(), painter_.height(), grid_, row, column);
        painter_.paint(grid_, row, column, model_.attribute(), pending_);
    }
    if (pending_.empty()) {
        return;
    }
    const bool batch = mode_ == ScreenMode::Terminal;
    const std::string_view begin = batch ? kBeginBatch : std::string_view();
    const std::string_view end = batch ? kEndBatch : std::string_view();
    if (sink_ != nullptr) {
        sink_->append(begin);
        sink_->append(pending_);
        sink_->append(end);
    } else if (fd_ >= 0) {
        iovec parts[3] = {{const_cast<char*>(begin.data()), begin.size()},
                          {&pending_[0], pending_.size()},
                          {const_cast<char*>(end.data()), end.size()}};
        // A failure means the terminal is gone: nobody is left to show it to.
        writeAllParts(fd_, parts, 3);
    }
    bytesFlushed_ += static_cast<long long>(begin.size() + pending_.size() + end.size());
    ++writesMade_;
    pending_.clear();
}
