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
        } else {
            problem =
                "unknown argument '" + shown(argument) + "' (known: --utf8, --ascii, --letters)";
            return false;
        }
    }
    return true;
}

void applyOptions(const Options& options) {
    setTokenLetters(options.letters);
}

Charset outputCharset(const Options& options) {
    return options.charsetChosen ? options.charset : defaultCharset();
}
