#pragma once

#include <ctime>
#include <optional>

// The seed a new game is dealt and played from. At one terminal it is the
// second the game starts, `now`: the people at the keyboard are the only
// ones the cards are hidden from. A hosted game is played by users at
// terminals of their own, any of whom can tell when it started, so its seed
// is drawn from the system's random source instead; nothing when that
// source fails.
std::optional<unsigned> gameSeed(bool hosted, std::time_t now);
