/*
 * Checks which launcher names are shown back unchanged and which are replaced by the plain name
 * murk.
 */
#include "seats/launcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Slashes, dots, digits and an inner hyphen pass; a control byte, space, semicolon, leading dash
// or non-ASCII byte loses the whole name.
TEST(LauncherCommand, APlainNameIsShownAndAnythingElseIsMurk) {
    const struct {
        const char* told;
        const char* shown;
    } cases[] = {
        {nullptr, "murk"},
        {"", "murk"},
        {"murk", "murk"},
        {"scripts/play", "scripts/play"},
        {"./scripts/play", "./scripts/play"},
        {"/opt/murk-1.2/bin/murk", "/opt/murk-1.2/bin/murk"},
        {"scripts/play\x1b[2J", "murk"},
        {"scripts/play\rmurk", "murk"},
        {"my play", "murk"},
        {"play;rm", "murk"},
        {"--join", "murk"},
        {"caf\xc3\xa9", "murk"},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is undefined, so that case gets a label.
        EXPECT_EQ(launcherCommand(c.told), c.shown) << (c.told != nullptr ? c.told : "(none)");
    }
}

TEST(LauncherCommand, ALongNameIsMurk) {
    // The limit is inclusive: exactly kMaxLauncherLength characters are kept.
    const std::string longest(kMaxLauncherLength, 'a');
    EXPECT_EQ(launcherCommand(longest.c_str()), longest);
    const std::string longer = longest + "a";
    EXPECT_EQ(launcherCommand(longer.c_str()), "murk");
}

}  // namespace
