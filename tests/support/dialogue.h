#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/livekeyboard.h"

class Transcript;

// One exchange with the game: everything the screen shows from the previous
// keys up to the moment the game waits for the keyboard, and the keys then
// typed.
struct Exchange {
    std::string shown;
    std::string typed;
};

// Plays the exchanges against the game through a keyboard that is typed on
// only when the game waits, so each check also proves where the game waits
// and where it takes keys already typed. Checks every wait as it comes; a
// wait beyond the last exchange fails and ends the input.
class Dialogue {
  public:
    Dialogue(Transcript& transcript, std::vector<Exchange> exchanges);

    // Called at every wait before the check, e.g. to look at the game's state.
    void atEachWait(std::function<void()> check) { atEachWait_ = std::move(check); }

    // What the screen showed after the last keys were typed. Fails when an
    // exchange was left unplayed.
    std::string rest();

  private:
    std::string answer(const std::string& shown);

    Transcript& transcript_;
    std::vector<Exchange> exchanges_;
    std::function<void()> atEachWait_;
    size_t next_ = 0;
    size_t seen_ = 0;
    LiveKeyboard keyboard_;
};
