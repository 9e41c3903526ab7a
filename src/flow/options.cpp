#include "flow/options.h"

#include "board/looks.h"
#include "computer/seats.h"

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
        } else if (argument == "--computer" || argument == "--pace") {
            if (i + 1 >= argc) {
                problem = argument + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (argument == "--computer") {
                std::vector<Style> styles;
                if (!parseComputers(value, styles, problem)) {
                    return false;
                }
                options.computers = value;
            } else if (!value.empty() && value.size() <= 5 &&
                       value.find_first_not_of("0123456789") == std::string::npos) {
                options.pace = std::stoi(value);
            } else {
                problem = "--pace takes milliseconds, 0 to 99999, not '" + shown(value) + "'";
                return false;
            }
        } else {
            problem = "unknown argument '" + shown(argument) +
                      "' (known: --utf8, --ascii, --letters, --computer, --pace)";
            return false;
        }
    }
    return true;
}

void applyOptions(const Options& options) {
    useCharset(options.charsetChosen ? options.charset : defaultCharset());
    setTokenLetters(options.letters);
}
