/*
 * Passes what is written to std::cout on to several screens at once. Two vectors indexed by seat
 * hold the screens and whether each is addressed, and the public screen has a flag of its own. An
 * addressing call stays in force until the next one and steers text, clears and warnings, while
 * colours and silence reach every screen. The screens are borrowed: nothing here deletes them, so
 * one must be taken out before it is destroyed.
 */
#include "console/fanout.h"

#include "console/screenbuffer.h"

void ScreenFanOut::setScreen(int seat, ScreenBuffer* screen) {
    if (seat < 0) {
        return;
    }
    const size_t place = static_cast<size_t>(seat);
    // Both vectors grow together, so an index valid in one is valid in the other. Setting seat 3
    // first makes four places, with 0 to 2 holding nullptr.
    if (place >= screens_.size()) {
        screens_.resize(place + 1, nullptr);
        addressed_.resize(place + 1, false);
    }
    screens_[place] = screen;
    // After addressOnly(2), even a screen newly put at seat 2 gets no text until the next
    // addressing call.
    addressed_[place] = everyone_;
    if (screen != nullptr && silent_) {
        screen->setSilent(true);
    }
}

void ScreenFanOut::setPublicScreen(ScreenBuffer* screen) {
    public_ = screen;
    if (screen != nullptr && silent_) {
        screen->setSilent(true);
    }
}

template <typename Call>
void ScreenFanOut::forAddressed(Call call) {
    for (size_t place = 0; place < screens_.size(); ++place) {
        if (screens_[place] != nullptr && addressed_[place]) {
            call(*screens_[place]);
        }
    }
    if (public_ != nullptr && publicAddressed_) {
        call(*public_);
    }
}

ScreenBuffer* ScreenFanOut::screen(int seat) const {
    return seat >= 0 && static_cast<size_t>(seat) < screens_.size()
               ? screens_[static_cast<size_t>(seat)]
               : nullptr;
}

bool ScreenFanOut::addressed(int seat) const {
    return seat >= 0 && static_cast<size_t>(seat) < addressed_.size() &&
           addressed_[static_cast<size_t>(seat)];
}

void ScreenFanOut::addressEveryone() {
    everyone_ = true;
    publicAddressed_ = true;
    addressed_.assign(addressed_.size(), true);
}

// A seat with no place, such as -1, matches nothing, so text and clears then reach no screen at
// all.
void ScreenFanOut::addressOnly(int seat) {
    everyone_ = false;
    publicAddressed_ = false;
    for (size_t place = 0; place < addressed_.size(); ++place) {
        addressed_[place] = static_cast<int>(place) == seat;
    }
}

// A seat with no place leaves out nobody, yet everyone_ is still false, so a screen put in later
// starts unaddressed.
void ScreenFanOut::addressAllBut(int seat) {
    everyone_ = false;
    publicAddressed_ = true;
    for (size_t place = 0; place < addressed_.size(); ++place) {
        addressed_[place] = static_cast<int>(place) != seat;
    }
}

void ScreenFanOut::setColours(int attribute) {
    for (ScreenBuffer* screen : screens_) {
        if (screen != nullptr) {
            screen->setColours(attribute);
        }
    }
    if (public_ != nullptr) {
        public_->setColours(attribute);
    }
}

void ScreenFanOut::clear() {
    forAddressed([](ScreenBuffer& screen) { screen.clear(); });
}

bool ScreenFanOut::showWarning(std::string_view line) {
    bool shown = true;
    // The call stands before && so that a refusal by one screen doesn't keep the warning from the
    // rest. With no screen addressed the result stays true.
    forAddressed([&](ScreenBuffer& screen) { shown = screen.showWarning(line) && shown; });
    return shown;
}

void ScreenFanOut::setSilent(bool silent) {
    silent_ = silent;
    for (ScreenBuffer* screen : screens_) {
        if (screen != nullptr) {
            screen->setSilent(silent);
        }
    }
    if (public_ != nullptr) {
        public_->setSilent(silent);
    }
}

// No put area is ever set, so single characters arrive here one by one. not_eof turns an
// end-of-file argument into another value, since returning eof would report failure.
ScreenFanOut::int_type ScreenFanOut::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        const char c = traits_type::to_char_type(ch);
        xsputn(&c, 1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize ScreenFanOut::xsputn(const char* text, std::streamsize count) {
    // What each screen accepted is ignored and the full count returned, so one screen falling
    // short does not put std::cout into a failed state for the others.
    forAddressed([&](ScreenBuffer& screen) { screen.sputn(text, count); });
    return count;
}
