/*
 * Checks that termProblem explains in one line why a TERM value is unfit and returns an empty
 * string for the others.
 */
#include "console/termcheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TermProblem, UnsetEmptyAndDumbCannotShowTheGame) {
    const char* const unfit[] = {nullptr, "", "dumb"};
    std::string previous;
    for (const char* term : unfit) {
        const std::string why = termProblem(term);
        // A null pointer cannot become a std::string, so the unset case gets a label.
        const std::string shown = term != nullptr ? term : "(unset)";
        EXPECT_EQ(why.find("TERM"), 0u) << shown << ": " << why;
        EXPECT_NE(why.find("cannot run here"), std::string::npos) << shown << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << shown;
        EXPECT_NE(why, previous) << "each case says what is wrong with it";
        previous = why;
    }
    EXPECT_NE(termProblem("dumb").find("\"dumb\""), std::string::npos);

    // The last two names show that "dumb" must match whole and in lower case.
    for (const char* term : {"xterm-256color", "xterm", "vt100", "screen", "tmux-256color", "linux",
                             "dumber", "Dumb"}) {
        EXPECT_EQ(termProblem(term), "") << term;
    }
}

}  // namespace
