/*
 * Feeds std::cin from a callback: when the typed keys are used up, underflow hands the output's
 * new part to the callback and serves the keys it returns.
 */
#include "support/livekeyboard.h"

#include <iostream>

LiveKeyboard::LiveKeyboard(std::function<std::string()> output, Answer answer)
    : output_(std::move(output)), answer_(std::move(answer)) {}

void LiveKeyboard::install() {
    old_ = std::cin.rdbuf(this);
    std::cin.clear();
}

void LiveKeyboard::uninstall() {
    if (old_ != nullptr) {
        std::cin.rdbuf(old_);
        std::cin.clear();
        old_ = nullptr;
    }
}

LiveKeyboard::~LiveKeyboard() {
    uninstall();
}

LiveKeyboard::int_type LiveKeyboard::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::string all = output_();
    // substr throws beyond the end, so output that shrank from 50 to 20 characters gives an empty
    // string here.
    const std::string fresh = all.substr(seen_ < all.size() ? seen_ : all.size());
    seen_ = all.size();
    ++reads_;
    typed_ = answer_(fresh);
    if (typed_.empty()) {
        return traits_type::eof();
    }
    // The stream reads straight from typed_, which must not change until these keys are used up.
    char* begin = &typed_[0];
    setg(begin, begin, begin + typed_.size());
    return traits_type::to_int_type(*gptr());
}
