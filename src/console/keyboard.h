#pragma once

#include <cstddef>
#include <string>

#include "console/question.h"

// The game's keyboard reads, all on std::cin. Each names what it asks and of
// whom (see question.h). When the input has ended (the terminal closed, end of
// file typed) each of them throws InputEnded, so no loop ever asks a closed
// keyboard again; the game ends where it is caught.
struct InputEnded {};

// Formatted character read: skips blanks and line ends, takes one character
// and leaves the rest of the typed line waiting.
char readKey(Asked asked);

// Formatted word read: skips blanks and line ends, takes one word up to the
// next blank or line end, which stays waiting.
std::string readWord(Asked asked);

// A wait for RETURN, as the game's screens make it:
//  Fresh:       one raw read, where no answer has just been read;
//  AfterAnswer: two raw reads, the first meant to take the line end that the
//               formatted read just before left waiting, the second to wait.
// Both read exactly that many characters, whatever they are: where nothing is
// left waiting, the first read of AfterAnswer already waits for a line.
enum class ReturnWait { Fresh, AfterAnswer };
void waitForReturn(ReturnWait wait, int player = kNobody);

// Which reads a wait for RETURN makes.
//  Stream:   the raw reads above, as they stand (a pipe, a file, a script).
//  Terminal: whatever is left of the line being read is dropped, its line end
//            included, and then exactly one fresh line is waited for, so that
//            one RETURN is one RETURN and no leftover passes a screen.
// A game is played under one rule from start to end; the journal keeps it.
enum class ReturnRule { Stream, Terminal };
void setReturnRule(ReturnRule rule);
ReturnRule returnRule();

// The longest line the game takes, its line end included. What is typed past
// it on the same line is dropped, from a keyboard and from a pipe alike, so
// that every line the game reads fits one journal record.
constexpr size_t kMaxLineLength = 4096;

// The stream's raw character read beneath waitForReturn: the next character,
// a line end included; waits for a typed line when nothing is waiting.
char readRawChar();

// Called before every read above with what it asks, when set, after the
// answer routing (answers.h) has been told.
// Seam for tests: the game keeps nullptr; a test records the questions a game
// asks.
extern void (*onAsk)(const Asked& asked);

// Before a screen that must not be passed unseen: from a terminal, every whole
// line typed before the screen is shown is dropped, so that the wait is for a
// RETURN typed after it. What is left of the line being read is still read as
// usual, and the dropping happens when the next line is fetched. Input from a
// pipe or a file is never dropped.
void dropTypedAheadLines();
