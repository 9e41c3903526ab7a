#pragma once

#include <cstddef>
#include <string>

#include "console/fanout.h"
#include "console/screenbuffer.h"

class KeyboardBuffer;

// The console output handle: where colours are set and the screen is cleared.
// The game obtains one at start and passes it to everything that colours or
// clears the screen. Text itself goes through std::cout, whose stream buffer
// is the same ScreenBuffer, so colours and text keep their order. While seats
// on other terminals play, std::cout's buffer is a ScreenFanOut, and colours
// and clears go through it as well.
class Console {
  public:
    // `keyboard` is the terminal's keyboard behind std::cin, if it has one
    // the game reads itself; nullptr for a pipe or a file.
    explicit Console(ScreenBuffer& screen, KeyboardBuffer* keyboard = nullptr)
        : screen_(&screen), keyboard_(keyboard) {}

    // The terminal the game runs on.
    ScreenBuffer& screen() const { return *screen_; }
    KeyboardBuffer* keyboard() const { return keyboard_; }

    // The fan-out in front of every seat's screen, this terminal's among
    // them; nullptr gives the screen back to this terminal alone.
    void setFanOut(ScreenFanOut* fanOut) { fanOut_ = fanOut; }
    ScreenFanOut* fanOut() const { return fanOut_; }

    // While silent no screen shows anything (see ScreenBuffer::setSilent).
    void setSilent(bool silent);

    // The attribute last set, as the game sees it.
    int attribute() const { return screen_->attribute(); }

    // Tells the console which colours the terminal already shows, so that the
    // next change writes only what differs (set by the terminal session).
    void assumeShown(int attribute) { screen_->assumeShown(attribute); }

  private:
    ScreenBuffer* screen_;
    KeyboardBuffer* keyboard_;
    ScreenFanOut* fanOut_ = nullptr;
};

// Every character written afterwards shows in the attribute's colours: bits
// 0-3 the foreground, bits 4-7 the background. Only the low 16 bits count.
void setTextAttribute(Console& console, int attribute);

// Clears the screen and its scrollback and puts the cursor at the top left.
void clearScreen(Console& console);

// Keeps line `line` of the screen since the last clear (0 is its first) in
// sight on the terminals that show it, whatever their size, while the aids
// are shown (see aidsShown); ScreenModel::kNoLine or the next clear forgets
// it. A pipe and a transcript show nothing of it.
void keepInView(Console& console, size_t line);

// The columns the game may fill on a row of every screen addressed: the
// narrowest terminal's width among them, and 0 when any of them is not a
// terminal kept as a model or does not show the aids (see aidsShown). An aid
// that needs room beside the screens' lines asks this; a pipe, a transcript
// and --classic always answer 0.
int aidColumns(Console& console);
// The rows of the shortest terminal among them, as aidColumns answers for
// the width: 0 where that answers 0.
int aidRows(Console& console);

// A warning that the game goes on after, as "murk: " and the problem: on the
// screens the game is writing to, under what it wrote. A terminal shows it in
// its picture, so that nothing reaches it behind the painter; from a screen
// that is a stream (a pipe, a file) it goes to the error stream, once, after
// the screen so far.
void warn(Console& console, const std::string& problem);
