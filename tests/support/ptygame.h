#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "table/reads.h"
#include "table/table.h"

// Part of a game played on a pseudo-terminal, as a player meets it: `play`
// runs on its own thread with std::cin reading the slave end key by key (a
// KeyboardBuffer in terminal mode, its table under the given rule for RETURN)
// and the screen written as a transcript into a pipe. The test types on the
// master end whenever the game waits. The streams are given back when the
// object goes; a game still waiting then meets the end of its input.
class PtyGame {
  public:
    PtyGame(std::function<void(Table&)> play, ReturnRule rule = ReturnRule::Terminal);
    ~PtyGame();

    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    // Waits until the game has read every key typed and waits for more, or
    // has finished; returns what it showed since the previous call.
    std::string awaitWait();
    void type(const std::string& keys);
    bool finished() const { return finished_; }
    // Whether `play` ended by meeting the end of the input.
    bool inputEnded() const { return inputEnded_; }

  private:
    void drain();

    int master_ = -1;
    int slave_ = -1;
    int screenRead_ = -1;
    int screenWrite_ = -1;
    std::unique_ptr<ScreenBuffer> screen_;
    std::unique_ptr<KeyboardBuffer> keyboard_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<Table> table_;
    std::streambuf* oldIn_ = nullptr;
    std::streambuf* oldOut_ = nullptr;
    std::string shown_;
    std::atomic<pid_t> tid_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> inputEnded_{false};
    long switchesAtType_ = -1;
    std::thread game_;
};
