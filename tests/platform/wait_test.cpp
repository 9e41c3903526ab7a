// A wait on several streams: what each is found ready for, the streams left
// out, the timeout, and more streams than the wait takes at once.
#include "platform/wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace {

// Owns both descriptors, with -1 marking an end already closed. A copy would close the same
// numbers a second time.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        for (int fd : ends) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    int read() const { return ends[0]; }
    int write() const { return ends[1]; }
    void closeWrite() {
        ::close(ends[1]);
        // Without the -1 the destructor would close this number again, and by then it might belong
        // to another file.
        ends[1] = -1;
    }
};

TEST(WaitFor, TellsWhatEachStreamIsReadyForAndCountsOnlyTheReadyOnes) {
    Pipe withInput;
    ASSERT_EQ(::write(withInput.write(), "k", 1), 1);
    Pipe ended;
    ended.closeWrite();
    Pipe empty;
    const unsigned garbage = 0xf0;  // whatever found held before, the wait sets it
    platform::Waited items[] = {
        {withInput.read(), platform::kReadable, garbage},
        {ended.read(), platform::kReadable, garbage},
        {empty.read(), platform::kReadable, garbage},
        {empty.write(), platform::kWritable, garbage},
        {empty.write(), platform::kReadable, garbage},  // asked for what it never is
        {platform::kNoHandle, platform::kReadable, garbage},
    };
    // The three are the pipe with a byte, the pipe whose writer is gone, and the writable end. The
    // hang-up counts although only kReadable was asked for.
    EXPECT_EQ(platform::waitFor(items, 6, 1000), 3);
    EXPECT_EQ(items[0].found, platform::kReadable);
    EXPECT_NE(items[1].found & platform::kHungUp, 0u);
    EXPECT_EQ(items[2].found, 0u);
    EXPECT_EQ(items[3].found, platform::kWritable);
    EXPECT_EQ(items[4].found, 0u);
    EXPECT_EQ(items[5].found, 0u);
}

TEST(WaitFor, NothingReadyAfterTheTimeoutAndForAHandleNotOpen) {
    Pipe empty;
    // found starts as kReadable, so the 0 expected below shows that a wait which times out still
    // clears it.
    platform::Waited item{empty.read(), platform::kReadable, platform::kReadable};
    EXPECT_EQ(platform::waitFor(&item, 1, 0), 0);
    EXPECT_EQ(item.found, 0u);
    EXPECT_FALSE(platform::inputReady(empty.read()));

    // The number is kept after the close, and no descriptor is opened in between that could take
    // it over.
    const int closed = empty.read();
    ::close(empty.ends[0]);
    empty.ends[0] = -1;
    platform::Waited gone{closed, platform::kReadable, 0};
    // A closed descriptor counts as one item found, marked kFailed, even with a timeout of 0.
    EXPECT_EQ(platform::waitFor(&gone, 1, 0), 1);
    EXPECT_EQ(gone.found, platform::kFailed);
}

TEST(WaitFor, MoreStreamsThanOneWaitHoldsAtOnce) {
    // Sized at once, so the pipes are built in place and never copied by a growing vector.
    std::vector<Pipe> pipes(40);
    std::vector<platform::Waited> items;
    for (const Pipe& p : pipes) {
        items.push_back({p.read(), platform::kReadable, 0});
    }
    // The first, one in the middle and the last of the 40, so a wait that looked only at the start
    // of the list would miss some.
    for (size_t ready : {size_t{0}, size_t{17}, size_t{39}}) {
        ASSERT_EQ(::write(pipes[ready].write(), "k", 1), 1);
    }
    EXPECT_EQ(platform::waitFor(items.data(), items.size(), 1000), 3);
    for (size_t i = 0; i < items.size(); ++i) {
        // The whole chain of || is the condition of the ?:, so the other 37 items must hold 0.
        EXPECT_EQ(items[i].found, i == 0 || i == 17 || i == 39 ? platform::kReadable : 0u) << i;
    }
    // The wait only looks: the byte in pipe 17 is still there to be read.
    EXPECT_TRUE(platform::inputReady(pipes[17].read()));
}

}  // namespace
