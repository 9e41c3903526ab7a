/*
 * Turns the command line into an Options value and writes the usage text, both from one table.
 * Each entry pairs an option's names and help with a small function that stores its value or says
 * what is wrong with it, so a new option needs only a new entry, unless it depends on others.
 * Reading finds the entry, collects its value and applies it at once; rules between options are
 * checked after the last argument. The overloads without a table pass the game's own.
 */
#include "flow/options.h"

#include <algorithm>

#include "board/looks.h"
#include "computer/players.h"
#include "console/stop.h"

namespace {

// The one list of the options: the reading, the usage text and, through the
// game, every launcher take it from here.
const std::vector<OptionEntry> kOptions = {
    {"--utf8", nullptr, nullptr, "draw with UTF-8 glyphs, whatever the locale says\n",
     [](Options& o, const std::string&, std::string&) {
         o.charsetChosen = true;
         o.charset = Charset::Utf8;
         return true;
     }},
    {"--ascii", nullptr, nullptr,
     "draw with plain ASCII characters, whatever the locale says\n"
     "(by default the locale's character set decides)\n",
     [](Options& o, const std::string&, std::string&) {
         o.charsetChosen = true;
         o.charset = Charset::Ascii;
         return true;
     }},
    {"--letters", nullptr, nullptr,
     "show each token as its suspect's initial (B, V, T, K, F, A)\n"
     "in place of the smiling face, for telling them apart without\n"
     "colour\n",
     [](Options& o, const std::string&, std::string&) {
         o.game.letters = true;
         return true;
     }},
    {"--classic", nullptr, nullptr,
     "on a terminal, show the screens as they always were, without\n"
     "the aids to following the game (a pipe never shows them)\n",
     [](Options& o, const std::string&, std::string&) {
         o.game.classic = true;
         return true;
     }},
    {"--host", nullptr, nullptr,
     "play here and let players join from terminals of their own\n"
     "(murk --join, with the code the screen shows), so that the\n"
     "cards each player is dealt show on that player's terminal only\n",
     [](Options& o, const std::string&, std::string&) {
         o.game.host = true;
         return true;
     }},
    {"--group", nullptr, "NAME",
     "with --host: open the game to the members of this group too,\n"
     "for friends with accounts of their own\n",
     [](Options& o, const std::string& name, std::string& problem) {
         // An empty name would look like no --group at all to the check after the reading, so it
         // is refused here. "--group=" gives "'--group=' will not do: the name of a group".
         if (name.empty()) {
             problem = "the name of a group";
             return false;
         }
         o.game.group = name;
         return true;
     }},
    {"--join", nullptr, "[CODE]",
     "take a seat on this terminal in a game hosted on another\n"
     "terminal of this machine (the code is on the host's screen);\n"
     "without a code, list the games there are to join\n",
     [](Options& o, const std::string& code, std::string&) {
         // The code may be empty, so this flag is what tells a bare --join from no --join.
         o.join = true;
         o.joinCode = code;
         return true;
     }},
    {"--watch", nullptr, nullptr, "with --join: watch the game's public screens only\n",
     [](Options& o, const std::string&, std::string&) {
         o.watch = true;
         return true;
     }},
    {"--computer", nullptr, "LIST",
     "computer players take the suspects nobody chose, one word\n"
     "each, comma-separated: sharp (plays to win) or casual (a\n"
     "newcomer), as in --computer sharp,casual; a number N is N\n"
     "sharp players\n",
     [](Options& o, const std::string& list, std::string& problem) {
         // The list is parsed here for its verdict and its message. The styles found are dropped,
         // and the game is given the list as typed.
         std::vector<Style> styles;
         if (!parseComputers(list, styles, problem)) {
             return false;
         }
         o.game.computers = list;
         return true;
     }},
    {"--pace", nullptr, "MS",
     "milliseconds a computer player takes over each answer on a\n"
     "terminal, 0 for none (333); a wait for RETURN takes 4.5\n"
     "times as long; any key cuts a pause short\n",
     [](Options& o, const std::string& value, std::string& problem) {
         // Digits only and at most five of them, so std::stoi below can neither throw nor
         // overflow. The limit counts characters, not size: "00100" is read as 100, while "000100"
         // is refused.
         if (value.empty() || value.size() > 5 ||
             value.find_first_not_of("0123456789") != std::string::npos) {
             problem = "milliseconds, 0 to 99999";
             return false;
         }
         o.game.pace = std::stoi(value);
         return true;
     }},
    {"--help", "-h", nullptr, "show this text\n",
     [](Options& o, const std::string&, std::string&) {
         o.help = true;
         return true;
     }},
    {"--version", "-V", nullptr, "show the version\n",
     [](Options& o, const std::string&, std::string&) {
         o.version = true;
         return true;
     }},
};

// The column the help lines start in.
constexpr size_t kHelpColumn = 17;

// The option as the help shows it, such as "-h, --help" or "--pace MS".
std::string optionTitle(const OptionEntry& entry) {
    std::string title = entry.shortName != nullptr ? std::string(entry.shortName) + ", " : "";
    title += entry.name;
    if (entry.value != nullptr) {
        title += std::string(" ") + entry.value;
    }
    return title;
}

}  // namespace

bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem) {
    return parseOptions(kOptions, argc, argv, options, problem);
}

// Stops at the first problem. What earlier arguments set stays in `options`, so after a false
// return only `problem` is of use.
bool parseOptions(const std::vector<OptionEntry>& table, int argc, const char* const argv[],
                  Options& options, std::string& problem) {
    // Once help or version is set, later arguments are not looked at: "--help --nonsense"
    // succeeds, while "--nonsense --help" fails on its first argument.
    for (int i = 1; i < argc && !options.help && !options.version; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        // Without a '=' the position is npos and the name is the whole argument. "--pace=500"
        // gives the name "--pace" and, further down, the value "500".
        const std::string name = argument.substr(0, equals);
        const OptionEntry* found = nullptr;
        for (const OptionEntry& entry : table) {
            if (name == entry.name || (entry.shortName != nullptr && name == entry.shortName)) {
                found = &entry;
            }
        }
        // A value given to an option that takes none, as in "--utf8=1", is reported as an unknown
        // argument too, rather than dropped in silence.
        if (found == nullptr || (found->value == nullptr && equals != std::string::npos)) {
            problem = "unknown argument '" + visibleBytes(argument) + "' (try 'murk --help')";
            return false;
        }
        std::string value;
        std::string given = argument;  // with its value, as typed
        // The opening bracket in the help's value name is what makes a value optional, so it is
        // more than decoration.
        const bool optional = found->value != nullptr && found->value[0] == '[';
        if (found->value != nullptr) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (optional) {
                // In "--join --watch" the second word is left for the next round of the loop and
                // the code stays empty. Words taken as values advance `i`, so that they are not
                // read again as options.
                if (i + 1 < argc && argv[i + 1][0] != '-') {
                    value = argv[++i];
                    given += " " + value;
                }
            } else if (i + 1 < argc) {
                // A required value is taken whatever it begins with: "--pace --help" hands
                // "--help" to --pace, which refuses it.
                value = argv[++i];
                given += " " + value;
            } else {
                // The name matched a table entry to get here, so it is printed without the
                // escaping that typed text gets elsewhere.
                problem = "'" + name + "' needs a value (" + found->value + ")";
                return false;
            }
        }
        std::string why;
        if (!found->apply(options, value, why)) {
            problem = "'" + visibleBytes(given) + "' will not do: " + why;
            return false;
        }
    }
    // No game follows these two, so the rules between options do not matter and must not keep the
    // user from the answer.
    if (options.help || options.version) {
        return true;
    }
    // These rules wait until everything is read, so the order of the arguments does not count:
    // "--watch --join" is as good as "--join --watch".
    if (options.watch && !options.join) {
        problem = "--watch goes with --join";
        return false;
    }
    if (!options.game.group.empty() && !options.game.host) {
        problem = "--group goes with --host";
        return false;
    }
    if (options.game.host && options.join) {
        problem = "--host and --join do not go together";
        return false;
    }
    return true;
}

std::string helpText(const std::string& folder, const std::string& folderNote) {
    return helpText(kOptions, folder, folderNote);
}

std::string helpText(const std::vector<OptionEntry>& table, const std::string& folder,
                     const std::string& folderNote) {
    std::string text =
        "Usage: murk [OPTION]...\n"
        "       murk --help | --version\n"
        "\n"
        "Murk is a murder-mystery deduction board game for one to six players who\n"
        "share this terminal and keyboard, or sit at terminals of their own (--host).\n"
        "Start it and follow the screens; answer every prompt with a key and RETURN.\n"
        "\n"
        "Options:\n";
    for (const OptionEntry& entry : table) {
        if (entry.help == nullptr) {
            continue;
        }
        // "  --group NAME" is 14 characters, so its help begins on the same line. "  --computer
        // LIST" is 17, which leaves no space before the help column, so it gets a line to itself.
        std::string line = "  " + optionTitle(entry);
        // A title too long for its column has its help start on the next line.
        if (line.size() + 1 > kHelpColumn) {
            text += line + "\n";
            line.clear();
        }
        const std::string help = entry.help;
        // Each pass takes one line of help. Every help text must end in '\n': without one, `end`
        // would be npos, `at` would wrap round to 0 and the loop would never finish. After the
        // first pass `line` is empty, so the following lines are indented by 17 spaces.
        for (size_t at = 0; at < help.size();) {
            const size_t end = help.find('\n', at);
            line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
            text += line + help.substr(at, end - at) + "\n";
            line.clear();
            at = end + 1;
        }
    }
    // The note wins over the folder, even when both are given.
    if (!folderNote.empty()) {
        return text + folderNote;
    }
    const std::string shown = visibleBytes(folder);
    if (folder.empty()) {
        text +=
            "\nThe game runs in the folder it is started in; its launchers start it in\n"
            "${XDG_DATA_HOME:-$HOME/.local/share}/murk. See murk(6).\n";
        return text;
    }
    return text + "\nThe game runs in your folder " + shown +
           "\n"
           "(${XDG_DATA_HOME:-$HOME/.local/share}/murk). Each start brings the game's\n"
           "files there up to date from the installed set; the roll of past winners\n"
           "(winners.dat) is made once and never overwritten. A blank notebook sheet for\n"
           "your notes is " +
           shown + "/notebook.txt. See murk(6).\n";
}

std::string versionText() {
    return std::string("murk ") + MURK_VERSION;
}

// Options starts with a character set already filled in, so the flag, not the value, tells whether
// the user asked for one.
Charset outputCharset(const Options& options) {
    return options.charsetChosen ? options.charset : defaultCharset();
}
