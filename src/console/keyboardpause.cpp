// The keyboard's side of answers typed by the game: their pace, their echo,
// and the keys typed while they are given.
#include <cerrno>
#include <chrono>

#include "console/keyboardbuffer.h"
#include "console/lineeditor.h"
#include "console/screenbuffer.h"
#include "console/sidework.h"
#include "platform/input.h"
#include "platform/wait.h"

bool KeyboardBuffer::pause(int ms) {
    if (!terminal_ || ms <= 0 || ended_) {
        return true;
    }
    if (screen_ != nullptr) {
        screen_->flushPending();
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const long long left =
            std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return true;
        }
        platform::Waited waits[2] = {{keys_, platform::kReadable, 0},
                                     {wakeup_, platform::kReadable, 0}};
        const size_t count = wakeup_ != platform::kNoHandle ? 2 : 1;
        const int ready = pollWithSideWork(work_, waits, count, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        if (ready == 0) {
            continue;  // the time is up, or only another terminal was seen to
        }
        if (count == 2 && (waits[1].found & platform::kReadable) != 0) {
            seeToWakeup();
        }
        if (waits[0].found != 0) {
            unsigned char dropped[256];
            if (platform::readInput(keys_, dropped, sizeof dropped) == 0) {
                ended_ = true;
            }
            return false;
        }
    }
}

void KeyboardBuffer::echo(const std::string& line) {
    if (!terminal_ || screen_ == nullptr) {
        return;
    }
    ScreenModel* model = screen_->echoModel();
    if (model == nullptr) {
        return;
    }
    echoLine(line, *model);
    screen_->flushPending();
    // With no pause to wait in, the other terminals are shown the screen here.
    doSideWorkNow(work_);
}

// Nothing is flushed here: the move to the next line goes out with the next flush.
void KeyboardBuffer::echoLineEnd() {
    ScreenModel* model = terminal_ && screen_ != nullptr ? screen_->echoModel() : nullptr;
    if (model != nullptr) {
        model->lineEnd();
    }
}

void KeyboardBuffer::discardTyped() {
    if (!terminal_) {
        return;
    }
    while (!ended_ && inputWaiting()) {
        unsigned char dropped[256];
        if (platform::readInput(keys_, dropped, sizeof dropped) == 0) {
            ended_ = true;
        }
    }
    // What is left of the line being read stays; the lines behind it go.
    ready_.resize(static_cast<size_t>(egptr() - eback()));
}
