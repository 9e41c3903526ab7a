#include "console/keyboard.h"

#include <iostream>

#include "console/answers.h"

void (*onAsk)(const Asked& asked) = nullptr;

namespace {

ReturnRule rule = ReturnRule::Stream;
unsigned long dropsAsked = 0;

void ask(const Asked& asked) {
    noteAsked(asked);
    if (onAsk != nullptr) {
        onAsk(asked);
    }
}

// std::cin, set to let an exception from its stream buffer through: by
// default the stream swallows it into badbit, and the read would then look
// like the end of input.
std::istream& keyboard() {
    if ((std::cin.exceptions() & std::ios::badbit) == 0) {
        std::cin.exceptions(std::cin.exceptions() | std::ios::badbit);
    }
    return std::cin;
}

// What the stream buffer behind std::cin still holds of the line being read,
// its line end included. A keyboard on a terminal, and a journal's recorder in
// front of any keyboard, hold one line at a time, so what they hold is the
// rest of that line; nothing is waited for.
void dropRestOfLine() {
    std::streambuf* in = keyboard().rdbuf();
    while (in != nullptr && in->in_avail() > 0) {
        if (std::istream::traits_type::eq_int_type(in->sbumpc(), '\n')) {
            return;
        }
    }
}

}  // namespace

void setReturnRule(ReturnRule newRule) {
    rule = newRule;
}

ReturnRule returnRule() {
    return rule;
}

void dropTypedAheadLines() {
    ++dropsAsked;
}

unsigned long typedAheadDropsAsked() {
    return dropsAsked;
}

char readKey(Asked asked) {
    ask(asked);
    char key = 0;
    if (!(keyboard() >> key)) {
        throw InputEnded{};
    }
    return key;
}

std::string readWord(Asked asked) {
    ask(asked);
    std::string word;
    if (!(keyboard() >> word)) {
        throw InputEnded{};
    }
    return word;
}

char readRawChar() {
    std::istream::int_type key = keyboard().get();
    if (key == std::istream::traits_type::eof()) {
        throw InputEnded{};
    }
    return static_cast<char>(key);
}

void waitForReturn(ReturnWait wait, int player) {
    ask(Asked{Question::Return, player});
    if (rule == ReturnRule::Terminal) {
        dropRestOfLine();
        while (readRawChar() != '\n') {
        }
        return;
    }
    readRawChar();
    if (wait == ReturnWait::AfterAnswer) {
        readRawChar();
    }
}
