#pragma once

#include <string>

#include "console/charset.h"

// What the command line asks for. With no arguments: the locale's character
// set and tokens as faces, as always.
struct Options {
    bool charsetChosen = false;
    Charset charset = Charset::Utf8;  // read only when chosen
    bool letters = false;
    // Joining a hosted game on another terminal: the code, empty to list.
    bool join = false;
    std::string joinCode;
    bool watch = false;
    // The group a hosted game is opened to.
    std::string group;
};

// Reads the arguments after the program name: --utf8 and --ascii choose the
// character set (the last one given counts), --letters draws tokens as
// letters; --join [CODE] joins a hosted game (or lists them), --watch with it
// only watches, --group NAME names the group a hosted game is open to.
// Returns false, with `problem` set to one line naming the argument,
// on anything else.
bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem);

// Puts the options into effect for the run.
void applyOptions(const Options& options);
