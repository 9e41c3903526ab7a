#pragma once

#include <cstddef>
#include <string>

// The code that lets a seat into a hosted game. It is the game's password:
// it names no file and is shown only on the host's screen.
//
// Six characters from an alphabet without look-alikes (no 0/O, 1/I/L),
// drawn from the system's random source: 31^6, about 2^29.7 codes.
constexpr size_t kJoinCodeLength = 6;
extern const char* const kJoinCodeAlphabet;

// A fresh code from the system's random source; empty when it fails.
std::string newJoinCode();

// The code as typed, in the form codes are made in: letters upper-cased.
// Empty when what was typed cannot be a code (wrong length, a character
// outside the alphabet).
std::string normalisedJoinCode(const std::string& typed);

// Whether `offered` is `code`, in a time that depends only on the length of
// `code`, not on where they differ or on the length of `offered`.
bool sameJoinCode(const std::string& code, const std::string& offered);
