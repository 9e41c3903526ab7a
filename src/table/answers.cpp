#include "table/answers.h"

#include <functional>

#include "console/keyboardbuffer.h"
#include "table/seating.h"

namespace {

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

bool validPlayer(int player) {
    return player >= 1 && player <= 6;
}

// Drops what is left of the line the reads are reading, and nothing after
// it: every buffer in front of the keyboard while answers are routed holds
// one line at a time.
void dropRestOfLine(std::streambuf* in) {
    while (in->in_avail() > 0) {
        in->sbumpc();
    }
}

}  // namespace

void Answerers::set(int player, Answerer answerer) {
    if (validPlayer(player)) {
        byPlayer_[player] = std::move(answerer);
    }
}

void Answerers::clear() {
    for (Answerer& answerer : byPlayer_) {
        answerer = nullptr;
    }
}

bool Answerers::has(int player) const {
    return validPlayer(player) && static_cast<bool>(byPlayer_[player]);
}

int answerPause(const Asked& asked, int pace, bool aids) {
    if (asked.question == Question::Return) {
        return pace * 9 / 2;
    }
    return aids && asked.question == Question::Confirmation ? pace * 6 : pace;
}

void SeatInput::setKeyboard(int seat, KeyboardBuffer* keyboard) {
    if (seat <= kHostSeat) {
        return;
    }
    if (static_cast<size_t>(seat) >= keyboards_.size()) {
        keyboards_.resize(static_cast<size_t>(seat) + 1, nullptr);
    }
    keyboards_[static_cast<size_t>(seat)] = keyboard;
}

KeyboardBuffer* SeatInput::keyboard(int seat) const {
    return seat > kHostSeat && static_cast<size_t>(seat) < keyboards_.size()
               ? keyboards_[static_cast<size_t>(seat)]
               : nullptr;
}

void SeatInput::wait(int seat) const {
    if (wait_) {
        wait_(seat);
    }
}

void SeatInput::showElsewhere(int seat, const std::string& line) const {
    if (echoElsewhere_) {
        echoElsewhere_(seat, line);
    }
}

AnswerInput::AnswerInput(std::streambuf* keyboard, KeyboardBuffer* terminal, int pace, Parts parts)
    : keyboard_(keyboard), terminal_(terminal), pace_(pace), parts_(parts) {
    setg(nullptr, nullptr, nullptr);
}

void AnswerInput::asking(const Asked& asked, std::streambuf* reads) {
    const Answerers& answerers = parts_.answerers;
    const Seating& seating = parts_.seating;
    // Another seat's keyboard has the floor: what is typed at the host's
    // meanwhile is no answer.
    const bool answerer = answerers.has(asked.player) || seating.seatAnswering(asked) != kHostSeat;
    // What is left of a line stays with whoever typed it.
    if (asked.player != asked_.player &&
        (answerer || answerers.has(asked_.player) ||
         seating.seatAnswering(asked) != seating.seatAnswering(asked_))) {
        dropRestOfLine(reads);
    }
    if (!answerer && answererHadFloor_) {
        answererHadFloor_ = false;
        if (terminal_ != nullptr) {
            terminal_->discardTyped();
        }
    }
    answererHadFloor_ = answererHadFloor_ || answerer;
    asked_ = asked;
    parts_.seating.setAskedSeat(answerers.has(asked.player) ? -1 : seating.seatAnswering(asked),
                                asked.player);
}

AnswerInput::int_type AnswerInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    line_.clear();
    if (parts_.answerers.has(asked_.player)) {
        line_ = parts_.answerers.answer(asked_);
        if (terminal_ != nullptr) {
            // A moment to think with the prompt in view, then the answer
            // stays on screen for the rest of the pause, so that it can be
            // read before the game goes on; a key cuts both short.
            const int pause = answerPause(asked_, pace_, terminal_->showsAids());
            if (terminal_->pause(pause / 3)) {
                terminal_->echo(line_);
                terminal_->pause(pause - pause / 3);
            } else {
                terminal_->echo(line_);
            }
            terminal_->echoLineEnd();
        }
        parts_.seats.showElsewhere(-1, line_);
        line_ += '\n';
    } else {
        const int typedAt = seatLine(parts_.seating.seatAnswering(asked_));
        if (!line_.empty()) {
            parts_.seats.showElsewhere(typedAt,
                                       line_.substr(0, line_.size() - (line_.back() == '\n')));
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
        KeyboardBuffer* keyboard = parts_.seats.keyboard(seat);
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
        parts_.seats.wait(seat);
        seat = parts_.seating.seatAnswering(asked_);
    }
}
