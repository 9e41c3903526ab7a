/*
 * Checks that fresh join codes draw on the whole alphabet, that typed codes are upper-cased or
 * refused as an empty string, and that comparison accepts only equal, non-empty codes. The first
 * test samples 2000 codes; the others run through tables.
 */
#include "seats/joincode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(JoinCode, FreshCodesUseTheWholeAlphabetAndNothingElse) {
    std::set<std::string> codes;
    std::set<char> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string code = newJoinCode();
        ASSERT_EQ(code.size(), kJoinCodeLength);
        for (char c : code) {
            ASSERT_NE(std::strchr(kJoinCodeAlphabet, c), nullptr) << code;
            seen.insert(c);
        }
        // A fresh code must pass through normalising unchanged, or the code a host shows would
        // differ from what a seat makes of it.
        EXPECT_EQ(normalisedJoinCode(code), code);
        codes.insert(code);
    }
    // 12000 draws of 31 characters: each turns up hundreds of times.
    EXPECT_EQ(seen.size(), std::strlen(kJoinCodeAlphabet));
    // Among 2000 codes of 31^6 two equal ones turn up once in about 450
    // runs; ten would take a source that repeats itself.
    EXPECT_GT(codes.size(), 1990u);
}

TEST(JoinCode, TypedCodesAreUpperCasedOrRefused) {
    const struct {
        const char* typed;
        const char* code;
    } cases[] = {
        {"K7QX2M", "K7QX2M"}, {"k7qx2m", "K7QX2M"}, {"K7qX2m", "K7QX2M"},
        {"K7QX2", ""},        {"K7QX2MM", ""},      {"K7QX0M", ""},  // no 0
        {"K7QXIM", ""},       {"K7QX M", ""},       {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalisedJoinCode(c.typed), c.code) << c.typed;
    }
    // The explicit length keeps the null byte inside the string. It has the right six characters
    // and is refused for its content; without the length it would end after "K7Q".
    EXPECT_EQ(normalisedJoinCode(std::string("K7Q\0XM", 6)), "");
}

TEST(JoinCode, OnlyTheSameCodeMatches) {
    // The last row matters most: normalising gives an empty string for a refused code, and two
    // empty strings must not count as a match.
    const struct {
        const char* code;
        const char* offered;
        bool same;
    } cases[] = {
        {"K7QX2M", "K7QX2M", true},
        {"K7QX2M", "K7QX2N", false},
        {"K7QX2M", "J7QX2M", false},
        {"K7QX2M", "K7QX2", false},
        {"K7QX2M", "K7QX2MM", false},
        {"K7QX2M", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameJoinCode(c.code, c.offered), c.same) << c.code << " " << c.offered;
    }
}

}  // namespace
