/*
 * Swaps the buffers of std::cout and std::cin for a string-backed screen and scripted keys, and
 * puts the old ones back on destruction. Output collects in one string, which text returns whole
 * and take returns piece by piece.
 */
#include "support/transcript.h"

#include <iostream>

Transcript::Transcript(const std::string& keys)
    : screen_(ScreenMode::Transcript, &sink_),
      console_(screen_),
      keys_(keys),
      oldOut_(std::cout.rdbuf(&screen_)),
      oldIn_(std::cin.rdbuf(keys_.rdbuf())) {
    std::cin.clear();
}

Transcript::~Transcript() {
    // The table goes while the streams it was made over are still in place.
    table_.reset();
    std::cout.rdbuf(oldOut_);
    std::cin.rdbuf(oldIn_);
    std::cin.clear();
}

Table& Transcript::table() {
    if (!table_) {
        table_ = std::make_unique<Table>(console_);
    }
    return *table_;
}

std::string Transcript::text() {
    screen_.flushPending();
    return sink_;
}

std::string Transcript::take() {
    // Pending output has to reach the string before it is cut: with 10 characters taken and 25 now
    // there, this returns the last 15.
    screen_.flushPending();
    std::string part = sink_.substr(taken_);
    taken_ = sink_.size();
    return part;
}

std::string Transcript::keysLeft() {
    std::string rest;
    std::streambuf* in = keys_.rdbuf();
    // Reading consumes the keys, so a second call returns an empty string.
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        rest += static_cast<char>(c);
    }
    return rest;
}

std::string A(int attribute) {
    return attributeMarker(attribute);
}

const std::string CLS = kClearMarker;
