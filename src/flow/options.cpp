#include "flow/options.h"

#include "board/looks.h"

bool parseOptions(int argc, const char* const argv[], Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--utf8" || argument == "--ascii") {
            options.charsetChosen = true;
            options.charset = argument == "--utf8" ? Charset::Utf8 : Charset::Ascii;
        } else if (argument == "--letters") {
            options.letters = true;
        } else {
            problem = "unknown argument '" + argument + "' (known: --utf8, --ascii, --letters)";
            return false;
        }
    }
    return true;
}

void applyOptions(const Options& options) {
    useCharset(options.charsetChosen ? options.charset : localeCharset());
    setTokenLetters(options.letters);
}
