#pragma once

#include <cstddef>

// The longest line the game takes, its line end included. What is typed past
// it on the same line is dropped, from a keyboard and from a pipe alike, so
// that every line the game reads fits one journal record; the keyboard's echo
// does not show the dropped bytes.
constexpr size_t kMaxLineLength = 4096;
