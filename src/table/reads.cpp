#include "table/reads.h"

#include <iostream>

#include "table/table.h"

namespace {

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

void dropTypedAheadLines(Table& table) {
    table.dropTypedAheadLines();
}

char readKey(Table& table, Asked asked) {
    table.ask(asked);
    char key = 0;
    if (!(keyboard() >> key)) {
        throw InputEnded{};
    }
    return key;
}

std::string readWord(Table& table, Asked asked) {
    table.ask(asked);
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

void waitForReturn(Table& table, ReturnWait wait, int player) {
    table.ask(Asked{Question::Return, player});
    if (table.returnRule() == ReturnRule::Terminal) {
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
