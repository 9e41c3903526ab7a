#include "console/answers.h"

#include <iostream>

#include "console/keyboardbuffer.h"

namespace {

Answerer answerers[7];
AnswerInput* active = nullptr;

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

void AnswerInput::asking(const Asked& asked) {
    const bool answerer = hasAnswerer(asked.player);
    // What is left of a line stays with whoever typed it.
    if (asked.player != asked_.player && (answerer || hasAnswerer(asked_.player))) {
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
        line_ += '\n';
    } else {
        for (int_type c = keyboard_->sbumpc(); !traits_type::eq_int_type(c, traits_type::eof());
             c = keyboard_->sbumpc()) {
            line_ += traits_type::to_char_type(c);
            if (c == '\n') {
                break;
            }
        }
    }
    if (line_.empty()) {
        return traits_type::eof();
    }
    char* begin = &line_[0];
    setg(begin, begin, begin + line_.size());
    return traits_type::to_int_type(*gptr());
}

void noteAsked(const Asked& asked) {
    if (active != nullptr) {
        active->asking(asked);
    }
}
