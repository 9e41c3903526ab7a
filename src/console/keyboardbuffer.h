#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

#include "console/charset.h"
#include "console/lineeditor.h"
#include "platform/handle.h"

class ScreenBuffer;
struct SideWork;

// The stream buffer behind std::cin: reads the keyboard as it comes, turns
// typed bytes into code page 437 bytes, and flushes the screen when, and only
// when, the next read would have to wait for the player.
//
// From a pipe or a file the bytes are handed on as they come. From a terminal
// the keyboard is read key by key (no terminal echo or line editing): a
// LineEditor echoes into the screen model and the game gets whole lines, one
// line at a time, so that lines typed ahead stay here until asked for (the
// newest kMaxLinesKept of them; older ones are dropped).
//
// Every line is bounded by kMaxLineLength (linelength.h): from a terminal the
// line editor takes no more, from a pipe the bytes past it are dropped up to
// the line end.
class KeyboardBuffer : public std::streambuf {
  public:
    static constexpr size_t kMaxLinesKept = 64;

    KeyboardBuffer(platform::Handle keys, ScreenBuffer* screen, bool terminal = false);

    KeyboardBuffer(const KeyboardBuffer&) = delete;
    KeyboardBuffer& operator=(const KeyboardBuffer&) = delete;

    // What wakes the wait when a signal wants the screen seen to (see
    // platform/wakeup.h), and what to call then; the wait goes on after it.
    void setWakeup(platform::Handle wakeup, void (*onWake)());
    // What every wait does meanwhile for the other terminals (sidework.h);
    // nullptr for nothing.
    void setSideWork(SideWork* work) { work_ = work; }

    // Read key by key and echoed here (not a pipe or a file).
    bool terminal() const { return terminal_; }
    // Whether its screen shows the aids of a terminal (aidsShown).
    bool showsAids() const;

    // The whole lines typed so far are dropped at the next fetch of a line,
    // on a terminal; what is left of the line being read is still read.
    void dropTypedAhead() { dropOwed_ = true; }

    // Waits for a RETURN, which is taken, or for `done` to hold after a
    // wakeup. Returns false at the end of input.
    bool awaitReturn(bool (*done)());

    // Takes in what has been typed without waiting: true when a whole line
    // is there for the game to read, or the input has ended.
    bool lineWaiting();

    // For answers typed by the game itself (keyboardpause.cpp); each does
    // nothing off a terminal.
    // Shows the screen, then waits up to `ms` milliseconds; a key ends the
    // wait and is dropped, whatever it was. False when a key ended it.
    bool pause(int ms);
    // Echoes a line as the line editor echoes typed keys, and shows it, on
    // the other terminals too (see sidework.h); its RETURN is echoed by
    // echoLineEnd.
    void echo(const std::string& line);
    void echoLineEnd();
    // Drops every key typed and not yet read, and every whole line waiting
    // behind the one being read.
    void discardTyped();

  protected:
    int_type underflow() override;

  private:
    bool inputWaiting() const;
    // Waits for the keyboard or the wakeup; false when only woken.
    bool waitForKeys();
    // One read of what is there, fed on; true when it completed a line.
    bool readKeys();
    // The same, given how much of ready_ is handed on to the game.
    bool takeKeys(size_t handed);
    // Whole lines past the handed ones, beyond kMaxLinesKept, oldest first.
    void keepNewestLines(size_t handed);
    void dropCompleteLines();
    // Drops the lines typed ahead when a drop was owed since the last fetch
    // of a line.
    void seeToDrops();

    // After a wait that woke on wakeup_: readies it again and sees to what
    // woke it.
    void seeToWakeup();

    platform::Handle keys_;
    ScreenBuffer* screen_;
    bool terminal_;
    platform::Handle wakeup_ = platform::kNoHandle;
    void (*onWake_)() = nullptr;
    SideWork* work_ = nullptr;
    TypedInput decoder_;
    LineEditor editor_;
    std::string ready_;  // bytes for the game: from a terminal, whole lines
    std::string decoded_;
    size_t lineSoFar_ = 0;  // from a pipe: bytes of the line being handed on
    bool dropOwed_ = false;
    bool ended_ = false;
};
