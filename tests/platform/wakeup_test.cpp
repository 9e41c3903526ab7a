// The events a signal notes for the keyboard wait: each wakes the wait, is
// taken once, and the wake-up is ready for the next wait once cleared.
#include "platform/wakeup.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/wait.h"

namespace {

bool woken(platform::Handle wakeup) {
    platform::Waited item{wakeup, platform::kReadable, 0};
    return platform::waitFor(&item, 1, 0) == 1;
}

TEST(TerminalEvents, EachWakesTheWaitAndIsTakenOnce) {
    using platform::TerminalEvent;
    const platform::Handle wakeup = platform::watchTerminalEvents();
    ASSERT_NE(wakeup, platform::kNoHandle);
    EXPECT_EQ(platform::watchTerminalEvents(), wakeup);
    // Whatever earlier tests left.
    platform::clearWakeup(wakeup);
    for (TerminalEvent e :
         {TerminalEvent::Resized, TerminalEvent::Continued, TerminalEvent::SuspendRefused}) {
        platform::takeTerminalEvent(e);
    }

    struct Case {
        const char* what;
        void (*cause)();
        TerminalEvent event;
    };
    const Case cases[] = {
        {"a resize", [] { ::raise(SIGWINCH); }, TerminalEvent::Resized},
        {"a continue", [] { ::raise(SIGCONT); }, TerminalEvent::Continued},
        {"a refused stop",
         [] { platform::noteTerminalEvent(platform::TerminalEvent::SuspendRefused); },
         TerminalEvent::SuspendRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(woken(wakeup));
        c.cause();
        c.cause();  // twice before the wait: one wake-up, one event
        EXPECT_TRUE(woken(wakeup));
        for (TerminalEvent other :
             {TerminalEvent::Resized, TerminalEvent::Continued, TerminalEvent::SuspendRefused}) {
            EXPECT_EQ(platform::takeTerminalEvent(other), other == c.event);
        }
        EXPECT_FALSE(platform::takeTerminalEvent(c.event));
        platform::clearWakeup(wakeup);
        EXPECT_FALSE(woken(wakeup));
    }

    // No longer watched: a resize is not noted.
    platform::unwatchTerminalEvents();
    ::raise(SIGWINCH);
    EXPECT_FALSE(woken(wakeup));
    EXPECT_FALSE(platform::takeTerminalEvent(TerminalEvent::Resized));
}

}  // namespace
