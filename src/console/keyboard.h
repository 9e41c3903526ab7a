#pragma once

#include <string>

// The game's three keyboard reads, all on std::cin. When the input has ended
// (the terminal closed, end of file typed) each of them throws InputEnded, so
// no loop ever asks a closed keyboard again; the game ends where it is caught.
struct InputEnded {};

// Formatted character read: skips blanks and line ends, takes one character
// and leaves the rest of the typed line waiting.
char readKey();

// Raw character read: the next character, a line end included; waits for a
// typed line when nothing is waiting.
char readRawChar();

// Waits for RETURN after a formatted read: the first raw read takes the line
// end the formatted read left waiting, the second waits for the key. Where
// nothing is left waiting, one readRawChar is the wait.
void waitForReturn();

// Formatted word read: skips blanks and line ends, takes one word up to the
// next blank or line end, which stays waiting.
std::string readWord();

// Before a screen that must not be passed unseen: from a terminal, every whole
// line typed before the screen is shown is dropped, so that the wait is for a
// RETURN typed after it. What is left of the line being read is still read as
// usual, and the dropping happens when the next line is fetched. Input from a
// pipe or a file is never dropped.
void dropTypedAheadLines();
