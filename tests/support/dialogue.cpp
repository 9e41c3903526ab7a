/*
 * Plays a fixed list of exchanges as the game's keyboard: at each wait, answer compares the newly
 * shown text with the next exchange and hands back its keys.
 */
#include "support/dialogue.h"

#include <gtest/gtest.h>

#include "support/transcript.h"

Dialogue::Dialogue(Transcript& transcript, std::vector<Exchange> exchanges)
    : transcript_(transcript),
      exchanges_(std::move(exchanges)),
      keyboard_([this] { return transcript_.text(); },
                [this](const std::string& shown) { return answer(shown); }) {
    keyboard_.install();
}

std::string Dialogue::answer(const std::string& shown) {
    // Marks where this wait stands in the transcript, so rest can return just what follows the
    // last one.
    seen_ = transcript_.text().size();
    if (atEachWait_) {
        atEachWait_();
    }
    if (next_ >= exchanges_.size()) {
        ADD_FAILURE() << "the game waits for more keys after:\n" << shown;
        return std::string();
    }
    const Exchange& exchange = exchanges_[next_++];
    // next_ has already moved on, so the message counts exchanges from 1.
    EXPECT_EQ(shown, exchange.shown)
        << "before typing \"" << exchange.typed << "\" (exchange " << next_ << ")";
    return exchange.typed;
}

std::string Dialogue::rest() {
    EXPECT_EQ(next_, exchanges_.size()) << "the game finished before every exchange was played";
    return transcript_.text().substr(seen_);
}
