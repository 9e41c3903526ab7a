#include "cards/suspects.h"

#include "cards/card.h"

namespace {

// clang-format off
constexpr SuspectFacts kSuspects[kSuspectCount] = {
    {"Col. Bramley", "Colonel Bramley", "Col. Bramley", "Bramley", 2, 14, {19, 25}},  // bright yellow
    {"Prof. Vane",   "Professor Vane",  "Prof. Vane",   "Vane",    6, 13, {21, 2}},   // bright magenta
    {"Mr. Tully",    "Mr. Tully",       "Mr. Tully",    "Tully",   4, 10, {2, 11}},   // bright green
    {"Mrs. Kendall", "Mrs. Kendall",    "Mrs. Kendall", "Kendall", 5, 9,  {8, 2}},    // bright blue
    {"Miss Fairfax", "Miss Fairfax",    "Miss Fairfax", "Fairfax", 1, 12, {26, 18}},  // bright red
    {"Ms. Ashby",    "Ms. Ashby",       "Ms Ashby",     "Ashby",   3, 15, {2, 16}},   // bright white
};
// clang-format on

}  // namespace

const SuspectFacts* suspectFacts(int suspect) {
    if (suspect < 1 || suspect > kSuspectCount) {
        return nullptr;
    }
    return &kSuspects[suspect - 1];
}
