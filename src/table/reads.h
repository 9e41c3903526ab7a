#pragma once

#include <string>

#include "console/linelength.h"
#include "table/question.h"

class Table;

// The game's keyboard reads, all on std::cin, whose buffers the table puts
// in place (table.h). Each names what it asks and of
// whom (see question.h). When the input has ended (the terminal closed, end of
// file typed) each of them throws InputEnded, so no loop ever asks a closed
// keyboard again; the game ends where it is caught. Any other failure beneath
// a read (std::bad_alloc in a stream buffer) leaves the read as it is thrown,
// never taken for the end of input.
struct InputEnded {};

// Formatted character read: skips blanks and line ends, takes one character
// and leaves the rest of the typed line waiting for the next read.
char readKey(Table& table, Asked asked);

// Formatted word read: skips blanks and line ends, takes one word up to the
// next blank or line end, which stays waiting.
std::string readWord(Table& table, Asked asked);

// Which reads a wait for RETURN makes.
//  Stream:   raw character reads, as below (a pipe, a file, a script).
//  Terminal: whatever is left of the line being read is dropped, its line end
//            included, and then exactly one fresh line is read whole, so that
//            one RETURN is one RETURN and no leftover passes a screen. What
//            is left is what the stream buffer behind std::cin still holds:
//            a keyboard on a terminal, and a journal's recorder in front of
//            any keyboard, hold one line at a time. The end of input before
//            the fresh line's end throws InputEnded.
// The table holds the rule, and it is read at every wait (taking up a
// journal sets the rule it was played under).
enum class ReturnRule { Stream, Terminal };

// A wait for RETURN, as the game's screens make it. Under the Stream rule:
//  Fresh:       one raw read;
//  AfterAnswer: two raw reads, the first meant to take the line end that the
//               formatted read just before left waiting.
// Both read exactly that many characters, whatever they are: where nothing is
// left waiting, the first read of AfterAnswer already waits for a line, and
// where letters are left, they are what is read. Under the Terminal rule both
// forms do the same: drop the rest of the line, then read one fresh line.
enum class ReturnWait { Fresh, AfterAnswer };
void waitForReturn(Table& table, ReturnWait wait, int player = kNobody);

// The stream's raw character read beneath waitForReturn: the next character,
// a line end included; waits for a typed line when nothing is waiting.
char readRawChar();

// Before a screen that must not be passed unseen: from a terminal, every whole
// line typed before the screen is shown is dropped, so that the wait is for a
// RETURN typed after it. What is left of the line being read is still read as
// usual, and the dropping happens when the keyboard next fetches a line.
// Input from a pipe or a file is never dropped.
void dropTypedAheadLines(Table& table);