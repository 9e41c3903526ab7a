#pragma once

class Console;
struct GameOptions;

// The whole program behind main: the options, the terminal check, the
// terminal session and the game. Returns the exit status. A stop, or any
// exception the game did not catch, ends it with the terminal given back
// first and then one line on the error stream, "murk: " and the diagnostic,
// and EXIT_FAILURE.
int murkMain(int argc, char* argv[]);

// The same with another game in the session in place of runGame, so that
// every way out of the entry can be reached.
int murkMain(int argc, char* argv[], int (*play)(Console&, const GameOptions&));
