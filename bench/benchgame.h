#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "console/screenmodel.h"

// What the benchmarks share: a keyboard that types a script one line per
// wait, and the screens of scripted games. Their games play in the tests'
// scratch copy of the data files (support/datadir.h), so that none touches
// the shipped winners.

// Types one line of `script` each time the game has read all it was given,
// after calling `atWait` (where the terminal keyboard flushes the screen);
// the input ends with the script. Installed behind std::cin for its life.
class ScriptKeyboard : public std::streambuf {
  public:
    ScriptKeyboard(std::string script, std::function<void()> atWait);
    ~ScriptKeyboard() override;
    ScriptKeyboard(const ScriptKeyboard&) = delete;
    ScriptKeyboard& operator=(const ScriptKeyboard&) = delete;

  protected:
    int_type underflow() override;

  private:
    std::string script_;
    std::function<void()> atWait_;
    size_t next_ = 0;
    std::string line_;
    std::streambuf* old_ = nullptr;
};

// A three-player game: registration, the private screens, a few turns of
// rolling and walking, then every player accuses wrongly.
extern const char* const kBenchScript;

// One screen as the terminal is to show it at a wait.
struct Frame {
    std::vector<Cell> cells;
    int row = 0;
    int column = 0;
    int attribute = 7;
};

// The screens of the scripted game with `seed` at each of its waits, laid
// out on a width x height terminal (waits during silence, which write
// nothing, left out).
std::vector<Frame> gameFrames(unsigned seed, int width, int height);
