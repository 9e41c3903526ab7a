#include "console/answers.h"

#include <functional>
#include <iostream>
#include <vector>

#include "console/keyboardbuffer.h"
#include "console/seating.h"

namespace {

Answerer answerers[7];
AnswerInput* active = nullptr;
std::vector<KeyboardBuffer*> seatKeyboards;
std::function<void(int seat)> seatWait;
std::function<void(int seat, const std::string& line)> echoElsewhere;

KeyboardBuffer* seatKeyboard(int seat) {
    return seat > kHostSeat && static_cast<size_t>(seat) < seatKeyboards.size()
               ? seatKeyboards[static_cast<size_t>(seat)]
               : nullptr;
}

// Appends the next line of `from`, its line end included, to `line`.
void appendLine(std::streambuf* from, std::string& line) {
    using Traits = std::streambuf::traits_type;
    for (Traits::int_type c = from->sbumpc(); !Traits::eq_int_type(c, Traits::eof());
         c = from->sbumpc()) {
        line += Traits::to_char_type(c);
        if (c == '\n') {
            break;
        }
    }
}

void showElsewhere(int seat, const std::string& line) {
    if (echoElsewhere) {
        echoElsewhere(seat, line);
    }
}

bool validPlayer(int player) {
    return player >= 1 && player <= 6;
}

// Drops what is left of the line std::cin is reading, and nothing after it:
// every buffer in front of the keyboard while answerers are set holds one
// line at a time.
void dropRestOfLine() {
    std::streambuf* in = std::cin.rdbuf();
    while (in->in_avail() > 0) {
        in->sbumpc();
    }
}

}  // namespace

void setAnswerer(int player, Answerer answerer) {
    if (validPlayer(player)) {
        answerers[player] = std::move(answerer);
    }
}

void clearAnswerers() {
    for (Answerer& answerer : answerers) {
        answerer = nullptr;
    }
}

bool hasAnswerer(int player) {
    return validPlayer(player) && static_cast<bool>(answerers[player]);
}

int answerPause(const Asked& asked, int pace) {
    return asked.question == Question::Return ? pace * 9 / 2 : pace;
}

AnswerInput::AnswerInput(std::streambuf* keyboard, int pace)
    : keyboard_(keyboard), terminal_(dynamic_cast<KeyboardBuffer*>(keyboard)), pace_(pace) {
    setg(nullptr, nullptr, nullptr);
    active = this;
}

AnswerInput::~AnswerInput() {
    if (active == this) {
        active = nullptr;
    }
}

void setSeatKeyboard(int seat, KeyboardBuffer* keyboard) {
    if (seat <= kHostSeat) {
        return;
    }
    if (static_cast<size_t>(seat) >= seatKeyboards.size()) {
        seatKeyboards.resize(static_cast<size_t>(seat) + 1, nullptr);
    }
    seatKeyboards[static_cast<size_t>(seat)] = keyboard;
}

void setSeatWait(std::function<void(int seat)> wait) {
    seatWait = std::move(wait);
}

void setEchoElsewhere(std::function<void(int seat, const std::string& line)> echo) {
    echoElsewhere = std::move(echo);
}

void clearSeatKeyboards() {
    seatKeyboards.clear();
    seatWait = nullptr;
    echoElsewhere = nullptr;
}

void AnswerInput::asking(const Asked& asked) {
    // Another seat's keyboard has the floor: what is typed at the host's
    // meanwhile is no answer.
    const bool answerer = hasAnswerer(asked.player) || seatAnswering(asked) != kHostSeat;
    // What is left of a line stays with whoever typed it.
    if (asked.player != asked_.player &&
        (answerer || hasAnswerer(asked_.player) || seatAnswering(asked) != seatAnswering(asked_))) {
        dropRestOfLine();
    }
    if (!answerer && answererHadFloor_) {
        answererHadFloor_ = false;
        if (terminal_ != nullptr) {
            terminal_->discardTyped();
        }
    }
    answererHadFloor_ = answererHadFloor_ || answerer;
    asked_ = asked;
    setAskedSeat(hasAnswerer(asked.player) ? -1 : seatAnswering(asked));
}

AnswerInput::int_type AnswerInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    line_.clear();
    if (hasAnswerer(asked_.player)) {
        line_ = answerers[asked_.player](asked_);
        if (terminal_ != nullptr) {
            // A moment to think with the prompt in view, then the answer
            // stays on screen for the rest of the pause, so that it can be
            // read before the game goes on; a key cuts both short.
            const int pause = answerPause(asked_, pace_);
            if (terminal_->pause(pause / 3)) {
                terminal_->echo(line_);
                terminal_->pause(pause - pause / 3);
            } else {
                terminal_->echo(line_);
            }
            terminal_->echoLineEnd();
        }
        showElsewhere(-1, line_);
        line_ += '\n';
    } else {
        const int typedAt = seatLine(seatAnswering(asked_));
        if (!line_.empty()) {
            showElsewhere(typedAt, line_.substr(0, line_.size() - (line_.back() == '\n')));
        }
    }
    if (line_.empty()) {
        return traits_type::eof();
    }
    char* begin = &line_[0];
    setg(begin, begin, begin + line_.size());
    return traits_type::to_int_type(*gptr());
}

int AnswerInput::seatLine(int seat) {
    for (;;) {
        KeyboardBuffer* keyboard = seatKeyboard(seat);
        if (keyboard == nullptr) {
            // The host's keyboard, or a seat's given to it.
            appendLine(keyboard_, line_);
            return kHostSeat;
        }
        if (keyboard->lineWaiting()) {
            appendLine(keyboard, line_);
            if (!line_.empty()) {
                return seat;
            }
        }
        if (seatWait) {
            seatWait(seat);
        }
        seat = seatAnswering(asked_);
    }
}

void noteAsked(const Asked& asked) {
    if (active != nullptr) {
        active->asking(asked);
    }
}
