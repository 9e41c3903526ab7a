// Waits on what Windows hands the game: pipes, whose readiness is looked at
// rather than signalled, the wake-up's event, and the reads of a pipe.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/input.h"
#include "platform/wait.h"
#include "platform/wakeup.h"

namespace {

// Owns both handles, with null marking an end already closed, so that the destructor does not
// close it twice.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    Pipe() { EXPECT_TRUE(::CreatePipe(&read, &write, nullptr, 0)); }
    ~Pipe() {
        for (HANDLE end : {read, write}) {
            if (end != nullptr) {
                ::CloseHandle(end);
            }
        }
    }
    // The ASSERT macros need a function that returns void. A failed one leaves only put, and the
    // calling test goes on.
    void put(const char* bytes, DWORD size) const {
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(write, bytes, size, &written, nullptr));
        ASSERT_EQ(written, size);
    }
    // Closing the only write handle is what lets the reader see the end of the pipe.
    void closeWrite() {
        ::CloseHandle(write);
        write = nullptr;
    }
};

TEST(WindowsWait, TellsWhatEachPipeIsReadyFor) {
    Pipe withInput;
    withInput.put("k", 1);
    Pipe ended;
    ended.closeWrite();
    Pipe empty;
    const unsigned garbage = 0xf0;
    platform::Waited items[] = {
        {withInput.read, platform::kReadable, garbage},
        {ended.read, platform::kReadable, garbage},
        {empty.read, platform::kReadable, garbage},
        {empty.write, platform::kWritable, garbage},
        {empty.write, platform::kReadable, garbage},  // the write end is never readable
        {platform::kNoHandle, platform::kReadable, garbage},
    };
    // Counted are the pipe with a byte, the ended pipe and the writable end. The empty pipe, the
    // write end asked for reading and the missing handle add nothing.
    EXPECT_EQ(platform::waitFor(items, 6, 1000), 3);
    EXPECT_EQ(items[0].found, platform::kReadable);
    EXPECT_EQ(items[1].found, platform::kHungUp);
    EXPECT_EQ(items[2].found, 0u);
    EXPECT_EQ(items[3].found, platform::kWritable);
    EXPECT_EQ(items[4].found, 0u);
    EXPECT_EQ(items[5].found, 0u);
    EXPECT_TRUE(platform::inputReady(withInput.read));
    // An ended pipe counts as ready, since a read of it returns its end at once.
    EXPECT_TRUE(platform::inputReady(ended.read));
    EXPECT_FALSE(platform::inputReady(empty.read));
}

TEST(WindowsWait, APipeWrittenLaterEndsTheWaitAndAnEmptyOneTimesOut) {
    Pipe late;
    // The pause lets the wait normally begin on an empty pipe. If the write came first, the test
    // would still pass.
    std::thread writer([&late] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        late.put("x", 1);
    });
    platform::Waited item{late.read, platform::kReadable, 0};
    // With -1 the wait has no time limit, so only the byte from the writer can end it.
    EXPECT_EQ(platform::waitFor(&item, 1, -1), 1);
    // The thread uses late by reference, so it must be finished before the pipe is destroyed.
    writer.join();
    EXPECT_EQ(item.found, platform::kReadable);

    Pipe empty;
    platform::Waited nothing{empty.read, platform::kReadable, 0};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::waitFor(&nothing, 1, 60), 0);
    // 5 ms less than the 60 asked for, to allow for the coarse steps of the system's timers.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
    EXPECT_EQ(nothing.found, 0u);
}

TEST(WindowsWait, AHandleNotOpenFails) {
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    ::CloseHandle(event);
    // The handle's value is used after its close, and must be reported as failed rather than as
    // not ready.
    platform::Waited item{event, platform::kReadable, 0};
    EXPECT_EQ(platform::waitFor(&item, 1, 0), 1);
    EXPECT_EQ(item.found, platform::kFailed);
}

TEST(WindowsWait, ANoteFromAnotherThreadWakesTheWaitOnAPipe) {
    using platform::TerminalEvent;
    const platform::Handle wakeup = platform::watchTerminalEvents();
    ASSERT_NE(wakeup, platform::kNoHandle);
    EXPECT_EQ(platform::watchTerminalEvents(), wakeup);
    // The wake-up is shared by the whole process, so a wake or a resize left by an earlier test
    // would end the wait below too soon.
    platform::clearWakeup(wakeup);
    platform::takeTerminalEvent(TerminalEvent::Resized);

    Pipe keys;
    platform::Waited items[] = {{keys.read, platform::kReadable, 0},
                                {wakeup, platform::kReadable, 0}};
    // The note comes about 30 ms into the wait. The limit of 5000 ms only keeps a lost wake-up
    // from hanging the test.
    std::thread noter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        platform::noteTerminalEvent(TerminalEvent::Resized);
    });
    EXPECT_EQ(platform::waitFor(items, 2, 5000), 1);
    noter.join();
    EXPECT_EQ(items[0].found, 0u);
    EXPECT_EQ(items[1].found, platform::kReadable);
    // Taking an event uses it up: the first take finds the resize, the second finds nothing, and
    // the kind that was not noted stays false.
    EXPECT_TRUE(platform::takeTerminalEvent(TerminalEvent::Resized));
    EXPECT_FALSE(platform::takeTerminalEvent(TerminalEvent::Resized));
    EXPECT_FALSE(platform::takeTerminalEvent(TerminalEvent::Continued));
    // Still woken until cleared, then not.
    EXPECT_EQ(platform::waitFor(&items[1], 1, 0), 1);
    // Taking the event did not quiet the wake-up. The two are cleared separately, and a loop that
    // skipped this call would wake again at once.
    platform::clearWakeup(wakeup);
    EXPECT_EQ(platform::waitFor(&items[1], 1, 0), 0);
}

TEST(WindowsInput, APipeReadsItsBytesThenItsEnd) {
    // Three bytes arrive in a buffer of 16: the read returns what is there without waiting to fill
    // it. The next read gives 0, because the write end is closed.
    Pipe keys;
    keys.put("ab\n", 3);
    keys.closeWrite();
    char buffer[16];
    EXPECT_EQ(platform::readInput(keys.read, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "ab\n");
    EXPECT_EQ(platform::readInput(keys.read, buffer, sizeof buffer), 0);
}

}  // namespace
