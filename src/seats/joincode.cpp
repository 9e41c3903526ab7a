#include "seats/joincode.h"

#include <cctype>
#include <cstring>

#include "platform/random.h"

const char* const kJoinCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

std::string newJoinCode() {
    const size_t letters = std::strlen(kJoinCodeAlphabet);
    // Bytes past the last whole multiple of the alphabet are drawn again, so
    // every character is equally likely.
    const unsigned limit = 256 - 256 % letters;
    std::string code;
    while (code.size() < kJoinCodeLength) {
        unsigned char bytes[16];
        if (!platform::randomBytes(bytes, sizeof bytes)) {
            return "";
        }
        for (unsigned char b : bytes) {
            if (b < limit && code.size() < kJoinCodeLength) {
                code += kJoinCodeAlphabet[b % letters];
            }
        }
    }
    return code;
}

std::string normalisedJoinCode(const std::string& typed) {
    if (typed.size() != kJoinCodeLength) {
        return "";
    }
    std::string code;
    for (char c : typed) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // strchr also matches the closing zero of the alphabet, so a zero byte is ruled out first.
        if (upper == '\0' || std::strchr(kJoinCodeAlphabet, upper) == nullptr) {
            return "";
        }
        code += upper;
    }
    return code;
}

bool sameJoinCode(const std::string& code, const std::string& offered) {
    unsigned difference = code.size() == offered.size() ? 0u : 1u;
    for (size_t i = 0; i < code.size(); ++i) {
        // Past the end of a shorter offer, compare against a byte no code has.
        const unsigned char theirs =
            i < offered.size() ? static_cast<unsigned char>(offered[i]) : 0u;
        difference |= static_cast<unsigned char>(code[i]) ^ theirs;
    }
    // An empty code matches nothing, not even an empty offer.
    return difference == 0 && !code.empty();
}
