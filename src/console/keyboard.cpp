#include "console/keyboard.h"

#include <iostream>

char readKey() {
    char key = 0;
    if (!(std::cin >> key)) {
        throw InputEnded{};
    }
    return key;
}

char readRawChar() {
    std::istream::int_type key = std::cin.get();
    if (key == std::istream::traits_type::eof()) {
        throw InputEnded{};
    }
    return static_cast<char>(key);
}

void waitForReturn() {
    readRawChar();
    readRawChar();
}

std::string readWord() {
    std::string word;
    if (!(std::cin >> word)) {
        throw InputEnded{};
    }
    return word;
}
