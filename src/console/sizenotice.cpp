#include "console/sizenotice.h"

#include <algorithm>
#include <vector>

namespace {

// Joins the parts of a size so that wrapping never breaks it.
constexpr char kGlue = '\x01';

std::string sizeText(int width, int height) {
    return std::to_string(width) + kGlue + 'x' + kGlue + std::to_string(height);
}

// The text's words laid out in lines of at most `measure` characters, each
// after `indent` blanks; a word longer than a line is cut into line lengths.
std::string wrapped(const std::string& text, size_t indent, size_t measure) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    std::string out;
    std::string line;
    const auto endLine = [&] {
        if (!line.empty()) {
            std::replace(line.begin(), line.end(), kGlue, ' ');
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
    };
    for (std::string word : words) {
        if (!line.empty() && line.size() + 1 + word.size() > measure) {
            endLine();
        }
        while (word.size() > measure) {
            line = word.substr(0, measure);
            word.erase(0, measure);
            endLine();
        }
        if (!word.empty()) {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    endLine();
    return out;
}

}  // namespace

std::string sizeNotice(TerminalSize size) {
    const int width = std::max(size.width, 2);
    // At 80 columns and more the lines read as they always have; narrower
    // terminals get a smaller margin, and the last column is left free so
    // that no line ends in the terminal's own wrap.
    const int indent = width >= 64 ? 8 : width >= 40 ? 4 : 1;
    const size_t measure = static_cast<size_t>(std::min(53, width - indent - 1));
    const size_t margin = static_cast<size_t>(indent);
    const std::string paragraphs[] = {
        "This terminal is " + sizeText(size.width, size.height) + "; Murk needs at least " +
            sizeText(kNeededWidth, kNeededHeight) + " to show the board with its menus.",
        "Enlarge the window and the game goes on by itself, or press RETURN to play at this "
        "size.",
        "A screen taller than the terminal scrolls with PgUp and PgDn (or Shift-Up and "
        "Shift-Down); Home goes to its top and End to its bottom.",
    };
    std::string out = "\n";
    for (const std::string& paragraph : paragraphs) {
        out += "\n" + wrapped(paragraph, margin, measure);
    }
    return out + "\n" + std::string(margin, ' ');
}
