/*
 * Plain substring tests on captured screen text.
 */
#include "support/screentext.h"

bool endsWith(const std::string& text, const std::string& tail) {
    // The size check comes first, as the subtraction would wrap for a shorter text.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    // Resumes one past each match's start, so "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}
