#pragma once

#include <string>

#include "console/charset.h"

// What the command line asks for. With no arguments: the locale's character
// set and tokens as faces, as always.
struct Options {
    bool charsetChosen = false;
    Charset charset = Charset::Utf8;  // read only when chosen
    bool letters = false;
    std::string computers;  // as given to --computer, checked
    int pace = 333;         // --pace, milliseconds per computer answer
};

// Reads the arguments after the program name: --utf8 and --ascii choose the
// character set (the last one given counts), --letters draws tokens as
// letters, --computer LIST asks for computer players and --pace MS sets
// their pace. Returns false, with `problem` set to one line naming the argument,
// on anything else.
bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem);

// Puts the options into effect for the run.
void applyOptions(const Options& options);
