#include "console/keyboard.h"

#include <iostream>

#include "console/answers.h"

void (*onAsk)(const Asked& asked) = nullptr;

namespace {

ReturnRule rule = ReturnRule::Stream;

void ask(const Asked& asked) {
    noteAsked(asked);
    if (onAsk != nullptr) {
        onAsk(asked);
    }
}

}  // namespace

void setReturnRule(ReturnRule newRule) {
    rule = newRule;
}

ReturnRule returnRule() {
    return rule;
}

char readKey(Asked asked) {
    ask(asked);
    char key = 0;
    if (!(std::cin >> key)) {
        throw InputEnded{};
    }
    return key;
}

std::string readWord(Asked asked) {
    ask(asked);
    std::string word;
    if (!(std::cin >> word)) {
        throw InputEnded{};
    }
    return word;
}

char readRawChar() {
    std::istream::int_type key = std::cin.get();
    if (key == std::istream::traits_type::eof()) {
        throw InputEnded{};
    }
    return static_cast<char>(key);
}

void waitForReturn(ReturnWait wait, int player) {
    ask(Asked{Question::Return, player});
    readRawChar();
    if (wait == ReturnWait::AfterAnswer) {
        readRawChar();
    }
}
