#include "flow/options.h"

#include "board/looks.h"

namespace {

// The argument as it may be shown on the error stream: anything but
// printable ASCII as '?', so that no byte of it acts on the terminal.
std::string shown(const std::string& argument) {
    std::string out;
    for (char c : argument) {
        out += c >= ' ' && c <= '~' ? c : '?';
    }
    return out;
}

}  // namespace

bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--utf8" || argument == "--ascii") {
            options.charsetChosen = true;
            options.charset = argument == "--utf8" ? Charset::Utf8 : Charset::Ascii;
        } else if (argument == "--letters") {
            options.letters = true;
        } else if (argument == "--join") {
            options.join = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                options.joinCode = argv[++i];
            }
        } else if (argument == "--watch") {
            options.watch = true;
        } else if (argument == "--group") {
            if (i + 1 >= argc || argv[i + 1][0] == '-') {
                problem = "--group needs the name of a group";
                return false;
            }
            options.group = argv[++i];
        } else {
            problem = "unknown argument '" + shown(argument) +
                      "' (known: --utf8, --ascii, --letters, --join, --watch, --group)";
            return false;
        }
    }
    if (options.watch && !options.join) {
        problem = "--watch goes with --join";
        return false;
    }
    if (options.join && !options.group.empty()) {
        problem = "--group is for the host; a seat finds a group's games by itself";
        return false;
    }
    return true;
}

void applyOptions(const Options& options) {
    useCharset(options.charsetChosen ? options.charset : defaultCharset());
    setTokenLetters(options.letters);
}
