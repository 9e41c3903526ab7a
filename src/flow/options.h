#pragma once

#include <string>

#include "console/charset.h"

// What the command line asks for. With no arguments: the locale's character
// set and tokens as faces, as always.
struct Options {
    bool charsetChosen = false;
    Charset charset = Charset::Utf8;  // read only when chosen
    bool letters = false;
};

// Reads the arguments after the program name: --utf8 and --ascii choose the
// character set (the last one given counts), --letters draws tokens as
// letters. Returns false, with `problem` set to one line naming the argument,
// on anything else.
bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem);

// Puts the options into effect for the run.
void applyOptions(const Options& options);

// The character set the terminal is spoken to in: the one asked for, or the
// default (see defaultCharset).
Charset outputCharset(const Options& options);
