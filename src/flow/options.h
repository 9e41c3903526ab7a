#pragma once

#include <string>
#include <vector>

#include "console/charset.h"
#include "flow/game.h"

// What the command line asks for. With no arguments: the locale's character
// set and tokens as faces, as always.
struct Options {
    bool charsetChosen = false;
    Charset charset = Charset::Utf8;  // read only when chosen
    // Asked for the usage text or the version: the game is not started.
    bool help = false;
    bool version = false;
    // Joining a hosted game on another terminal: the code, empty to list.
    bool join = false;
    std::string joinCode;
    bool watch = false;
    // What the game itself is started with (the seed and journal are main's).
    GameOptions game;
};

// One option of the command line. `apply` gets the value when the option
// takes one (`value` names it in the help; in brackets, "[CODE]", the value
// may be left out, and the next argument is taken only when it is no
// option), and an empty string otherwise; it returns false with `problem` set
// when the value will not do.
struct OptionEntry {
    const char* name;       // "--letters"
    const char* shortName;  // "-h", or nullptr
    const char* value;      // "MS", or nullptr for an option without a value
    const char* help;       // lines, each ending in '\n'; nullptr: not in the help
    bool (*apply)(Options& options, const std::string& value, std::string& problem);
};

// Reads the arguments after the program name, in order, each one an entry of
// `table`. An option taking a value reads it from the next argument or after
// '=' ("--name VALUE", "--name=VALUE"); --help and --version stop the
// reading. Returns false, with `problem` set to one line naming the argument
// (its unsafe bytes escaped), on anything else, and on options that do not go
// together (--watch without --join, --group without --host, --host with
// --join).
bool parseOptions(const std::vector<OptionEntry>& table, int argc, const char* const argv[],
                  Options& options, std::string& problem);

// The same with the game's options: --utf8 and --ascii choose the character
// set (the last one given counts), --letters draws tokens as letters; --join
// [CODE] joins a hosted game (or lists them), --watch with it only watches,
// --host hosts the game for seats on other terminals, --group NAME names the
// group a hosted game is open to.
bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem);

// The usage text: every option of the table with its help. `folder` is the
// player's folder the game runs in, as the launcher resolved it; empty when
// the game was started without one. A `folderNote` (where the program
// chooses its folder itself, platform/playerfolder.h) is said in place of
// what the launchers do.
std::string helpText(const std::vector<OptionEntry>& table, const std::string& folder,
                     const std::string& folderNote = "");
std::string helpText(const std::string& folder, const std::string& folderNote = "");

// "murk VERSION".
std::string versionText();

// The character set the terminal is spoken to in: the one asked for, or the
// default (see defaultCharset).
Charset outputCharset(const Options& options);

// The launchers ask the game about the arguments before they set up the
// player's folder: with this variable naming the folder, the game reads its
// arguments, answers --help and --version (with kAnsweredStatus) or a wrong
// argument (status 2) as it always does, and otherwise exits at once with
// status 0, so that the folder is touched only for a game.
constexpr const char* kCheckArgumentsVariable = "MURK_CHECK_ARGUMENTS";
constexpr int kAnsweredStatus = 3;
