/*
 * Serves the game's reads from ready_, whose front is the stream's get area: the first egptr() -
 * eback() bytes are handed on, and what follows waits its turn. underflow drops the used front,
 * waits for keys and has readKeys pass them through the decoder and, on a terminal, the line
 * editor, until there is something to hand on. The get area points into ready_, so code that
 * changes the string must keep or reset those pointers. Once ended_ is set it stays set.
 */
#include "console/keyboardbuffer.h"

#include <algorithm>
#include <cerrno>

#include "console/linelength.h"
#include "console/screenbuffer.h"
#include "console/sidework.h"
#include "platform/input.h"
#include "platform/wait.h"
#include "platform/wakeup.h"

KeyboardBuffer::KeyboardBuffer(platform::Handle keys, ScreenBuffer* screen, bool terminal)
    : keys_(keys),
      screen_(screen),
      terminal_(terminal),
      decoder_(screen != nullptr ? screen->charset() : Charset::Utf8) {
    setg(nullptr, nullptr, nullptr);
}

void KeyboardBuffer::setWakeup(platform::Handle wakeup, void (*onWake)()) {
    wakeup_ = wakeup;
    onWake_ = onWake;
}

bool KeyboardBuffer::inputWaiting() const {
    return platform::inputReady(keys_);
}

void KeyboardBuffer::seeToWakeup() {
    // Cleared before the call, so that a wakeup arriving while onWake_ runs is left for the next
    // wait.
    platform::clearWakeup(wakeup_);
    if (onWake_ != nullptr) {
        onWake_();
    }
}

bool KeyboardBuffer::waitForKeys() {
    platform::Waited waits[2] = {{keys_, platform::kReadable, 0},
                                 {wakeup_, platform::kReadable, 0}};
    const size_t count = wakeup_ != platform::kNoHandle ? 2 : 1;
    if (pollWithSideWork(work_, waits, count, -1) < 0) {
        return false;  // a signal; whatever it noted is seen to below
    }
    if (count == 2 && (waits[1].found & platform::kReadable) != 0) {
        seeToWakeup();
    }
    // Any condition found on the keyboard counts, not only kReadable, because the end of input is
    // noticed by the read that follows.
    return waits[0].found != 0;
}

bool KeyboardBuffer::readKeys() {
    // The line handed on, if any, is the front of ready_; appending may move
    // it, so the game's get area is set again from these offsets.
    const size_t handed = static_cast<size_t>(egptr() - eback());
    const size_t reading = static_cast<size_t>(gptr() - eback());
    const bool line = takeKeys(handed);
    if (handed > 0) {
        char* begin = &ready_[0];
        // With 5 bytes handed on and 2 of them read, the game goes on at offset 2 of the same 5;
        // newly added lines stay outside its get area.
        setg(begin, begin + reading, begin + handed);
    }
    return line;
}

bool KeyboardBuffer::takeKeys(size_t handed) {
    unsigned char raw[4096];
    const std::ptrdiff_t got = platform::readInput(keys_, raw, sizeof raw);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return false;  // nothing yet; the next wait sees to it
    }
    decoded_.clear();
    // No bytes, or an error other than those above, ends the input; the decoder then gets its
    // chance to put out what it still holds.
    if (got <= 0) {
        ended_ = true;
        decoder_.finish(decoded_);
    } else {
        for (std::ptrdiff_t i = 0; i < got; ++i) {
            decoder_.feed(raw[i], decoded_);
        }
    }
    if (!terminal_) {
        // Bytes past the longest line are dropped up to its line end.
        bool added = false;
        for (char c : decoded_) {
            if (c == '\n') {
                lineSoFar_ = 0;
            } else if (lineSoFar_ + 1 < kMaxLineLength) {
                ++lineSoFar_;
            } else {
                continue;
            }
            ready_ += c;
            added = true;
        }
        return added;
    }
    ScreenModel* echo = screen_ != nullptr ? screen_->echoModel() : nullptr;
    bool line = false;
    for (char c : decoded_) {
        const LineEditor::Fed fed = editor_.feed(static_cast<unsigned char>(c), echo, ready_);
        if (fed == LineEditor::Fed::End) {
            // Bytes that came after the end in the same read are not looked at.
            ended_ = true;
            break;
        }
        // The view keys move over a tall screen; any other key brings the
        // view back where the screen keeps it.
        if (screen_ != nullptr && fed == LineEditor::Fed::View) {
            screen_->moveView(editor_.viewMove());
        } else if (screen_ != nullptr && !editor_.inEscape()) {
            screen_->moveView(ViewMove::Back);
        }
        line = line || fed == LineEditor::Fed::Line;
    }
    if (line) {
        keepNewestLines(handed);
    }
    // A keystroke's echo leaves at once; a completed line's goes with the
    // screen that answers it.
    if (!line && !ended_ && screen_ != nullptr) {
        screen_->flushPending();
    }
    return line;
}

void KeyboardBuffer::keepNewestLines(size_t handed) {
    const auto after = ready_.begin() + static_cast<std::string::difference_type>(handed);
    size_t lines = static_cast<size_t>(std::count(after, ready_.end(), '\n'));
    size_t to = handed;
    // With 66 lines behind the handed ones, two passes move `to` past the second line end, and
    // those two lines go. Erasing starts at `handed`, so the line being read is untouched.
    for (; lines > kMaxLinesKept; --lines) {
        to = ready_.find('\n', to) + 1;
    }
    ready_.erase(handed, to - handed);
}

// Lines not yet fetched from the keyboard are read in first so that they go too. A half-typed line
// is held by editor_ and survives. The get area must already be empty, as both callers of
// seeToDrops leave it, because the whole string is cleared.
void KeyboardBuffer::dropCompleteLines() {
    while (!ended_ && inputWaiting()) {
        readKeys();
    }
    ready_.clear();
}

KeyboardBuffer::int_type KeyboardBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // The line handed on before is used up.
    ready_.erase(0, static_cast<size_t>(egptr() - eback()));
    setg(nullptr, nullptr, nullptr);
    seeToDrops();
    while (ready_.empty() && !ended_) {
        // The screen goes out only when nothing can be read at once; while input is waiting,
        // output keeps gathering.
        if (screen_ != nullptr && !inputWaiting()) {
            screen_->flushPending();
        }
        if (waitForKeys()) {
            readKeys();
        }
    }
    if (ready_.empty()) {
        return traits_type::eof();
    }
    size_t length = ready_.size();
    if (terminal_) {
        const size_t lineEnd = ready_.find('\n');
        // Text handed on by Ctrl-D may have no line end yet and is then given whole.
        length = lineEnd == std::string::npos ? length : lineEnd + 1;
    }
    char* begin = &ready_[0];
    setg(begin, begin, begin + length);
    return traits_type::to_int_type(*gptr());
}

void KeyboardBuffer::seeToDrops() {
    if (dropOwed_) {
        dropOwed_ = false;
        if (terminal_) {
            dropCompleteLines();
        }
    }
}

bool KeyboardBuffer::lineWaiting() {
    if (gptr() < egptr()) {
        return true;
    }
    ready_.erase(0, static_cast<size_t>(egptr() - eback()));
    setg(nullptr, nullptr, nullptr);
    seeToDrops();
    // Unlike underflow, this wants a line end: text from Ctrl-D alone does not count as a line.
    while (!ended_ && ready_.find('\n') == std::string::npos && inputWaiting()) {
        readKeys();
    }
    return ended_ || ready_.find('\n') != std::string::npos;
}

bool KeyboardBuffer::awaitReturn(bool (*done)()) {
    while (!ended_) {
        // Anything beyond the handed bytes is a further line. Taking it also drops the unread rest
        // of the current one.
        if (ready_.size() > static_cast<size_t>(egptr() - eback())) {
            // A line is waiting behind the one being read: take it.
            ready_.erase(0, static_cast<size_t>(egptr() - eback()));
            setg(nullptr, nullptr, nullptr);
            const size_t lineEnd = ready_.find('\n');
            ready_.erase(0, lineEnd == std::string::npos ? ready_.size() : lineEnd + 1);
            return true;
        }
        if (screen_ != nullptr && !inputWaiting()) {
            screen_->flushPending();
        }
        if (waitForKeys()) {
            // `done` is asked only when the wait brought no keys, so typed input goes first.
            readKeys();
        } else if (done()) {
            return true;
        }
    }
    return false;
}

bool KeyboardBuffer::showsAids() const {
    return screen_ != nullptr && aidsShown(*screen_);
}
