// The line shown when Ctrl-Z cannot suspend the game.
#include "console/suspendnotice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SuspendNotice, GoesOnTheBottomRowCutToFitAndPutsTheCursorAndColoursBack) {
    const std::string text = kSuspendNoticeText;
    const struct {
        TerminalSize size;
        std::string shown;
    } cases[] = {
        {{100, 50}, text},
        {{80, 24}, text},
        {{static_cast<int>(text.size()), 30}, text.substr(0, text.size() - 1)},
        {{20, 40}, text.substr(0, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width);
        // ESC 7 saves the cursor and colours and ESC 8 restores them. The literals are split
        // because "\x1b7" would be read as one longer hex escape.
        EXPECT_EQ(suspendNotice(c.size),
                  "\x1b"
                  "7\x1b[" +
                      std::to_string(c.size.height) + ";1H\x1b[0;30;47m" + c.shown +
                      "\x1b[0;37;40m\x1b[K\x1b"
                      "8");
    }
    // With no column left for text, or no row, nothing is written.
    EXPECT_EQ(suspendNotice({1, 24}), "");
    EXPECT_EQ(suspendNotice({80, 0}), "");
}

}  // namespace
