/*
 * Runs a game function on its own thread, with std::cin fed from the slave end of a
 * pseudo-terminal and std::cout going through a transcript screen into a pipe. The constructor
 * returns once that thread has published its id, which the later calls need to look the thread up.
 * A test then alternates awaitWait, which empties the pipe until the game sleeps or finishes, with
 * type, which writes to the master end. The atomics carry the thread's state across, and the
 * destructor joins the thread before it gives the streams back.
 */
#include "support/ptygame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "support/threadstate.h"

PtyGame::PtyGame(std::function<void(Table&)> play, ReturnRule rule) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return;
    }
    termios raw;
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    screenRead_ = ends[0];
    screenWrite_ = ends[1];
    ::fcntl(screenRead_, F_SETFL, ::fcntl(screenRead_, F_GETFL) | O_NONBLOCK);
    screen_ = std::make_unique<ScreenBuffer>(ScreenMode::Transcript, screenWrite_);
    keyboard_ = std::make_unique<KeyboardBuffer>(slave_, screen_.get(), true);
    console_ = std::make_unique<Console>(*screen_, keyboard_.get());
    oldIn_ = std::cin.rdbuf(keyboard_.get());
    oldOut_ = std::cout.rdbuf(screen_.get());
    std::cin.clear();
    table_ = std::make_unique<Table>(*console_);
    table_->setReturnRule(rule);
    game_ = std::thread([this, play] {
        tid_ = threadId();
        try {
            play(*table_);
        } catch (const InputEnded&) {
            inputEnded_ = true;
        }
        std::cout.flush();
        screen_->flushPending();
        // Set only after both flushes, so whoever sees it true finds the whole output already in
        // the pipe.
        finished_ = true;
    });
    waitUntil([this] { return tid_ != 0; });
}

PtyGame::~PtyGame() {
    if (game_.joinable()) {
        ::close(master_);  // the game, if still waiting, meets the end of input
        master_ = -1;
        while (!waitUntil([this] { return finished_.load(); }, 0.01)) {
            drain();  // a full screen pipe must not hold the game up
        }
        game_.join();
    }
    if (oldIn_ != nullptr) {
        std::cin.rdbuf(oldIn_);
        std::cout.rdbuf(oldOut_);
        std::cin.clear();
    }
    // Released in the reverse of the order they were built, because each was constructed over the
    // one before it.
    table_.reset();
    console_.reset();
    keyboard_.reset();
    screen_.reset();
    for (int fd : {master_, slave_, screenRead_, screenWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void PtyGame::drain() {
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(screenRead_, chunk, sizeof chunk)) > 0) {
        shown_.append(chunk, static_cast<size_t>(got));
    }
}

std::string PtyGame::awaitWait() {
    const pid_t tid = tid_;
    const bool waits = waitUntil([&] {
        drain();
        if (finished_) {
            return true;
        }
        // Asleep in the keyboard's poll again since the last keys, with
        // nothing of them left unread.
        return blockedInPoll(tid) && bytesWaiting(slave_) == 0 &&
               voluntarySwitches(tid) > switchesAtType_;
    });
    EXPECT_TRUE(waits) << "the game neither waits nor finishes; it showed:\n" << shown_;
    // Picks up what the game wrote between the last drain in the condition and its finishing.
    drain();
    std::string shown;
    shown.swap(shown_);
    return shown;
}

void PtyGame::type(const std::string& keys) {
    // Counted before the write: a quick game could read the keys and sleep again at once, and a
    // count taken afterwards would already include that sleep, leaving awaitWait to wait for
    // another.
    switchesAtType_ = voluntarySwitches(tid_);
    size_t done = 0;
    while (done < keys.size()) {
        const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}
