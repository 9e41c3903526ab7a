#pragma once

#include "platform/handle.h"

// The terminal the game runs on: whether a stream is one, its size, and the
// modes of its keyboard. The modes are saved once for a run and given back
// on every way out, a signal's included, so the calls that set them back are
// safe in a signal handler.

namespace platform {

bool isTerminal(Handle stream);

// The size in character cells of the terminal `stream` writes to (of its
// window, where the system scrolls a larger buffer behind it). False when it
// cannot be told.
bool terminalCells(Handle stream, int& width, int& height);

// How the keyboard is read while the game has it.
enum class KeyboardMode {
    // The terminal edits and echoes each line itself; typed control
    // characters echo as ^X, never as themselves.
    Lines,
    // Key by key: no line editing and no echo (the game echoes what it wants
    // shown), each key as it comes; Ctrl-C, Ctrl-Z and Ctrl-\ keep their
    // signals.
    KeyByKey,
};

// Saves the modes of the game's terminal (its keyboard's, and its output's
// where the system has such modes), as they are before the game changes
// them. False when standard input is not a terminal: then nothing is saved
// and the two calls below do nothing.
bool saveTerminalModes();

// Sets the keyboard to `mode`, starting from the saved modes each time.
void setKeyboardMode(KeyboardMode mode);

// Sets the saved modes back. Safe in a signal handler.
void restoreTerminalModes();

}  // namespace platform
