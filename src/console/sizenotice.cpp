#include "console/sizenotice.h"

#include <algorithm>
#include <vector>

#include "console/streamwriter.h"

namespace {

// Joins the parts of a size so that wrapping never breaks it.
constexpr char kGlue = '\x01';

std::string sizeText(int width, int height) {
    return std::to_string(width) + kGlue + 'x' + kGlue + std::to_string(height);
}

// The words of `text` between the characters `gap`.
std::vector<std::string> splitAt(const std::string& text, char gap) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(gap, at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

// The text's words laid out in lines of at most `measure` characters (one at
// the least), each after `indent` blanks. A glued size longer than a line
// comes apart at its blanks; any other word longer than a line is cut into
// line lengths.
std::string wrapped(const std::string& text, size_t indent, size_t measure) {
    measure = std::max<size_t>(measure, 1);
    std::vector<std::string> words;
    for (const std::string& word : splitAt(text, ' ')) {
        if (word.size() > measure) {
            for (const std::string& part : splitAt(word, kGlue)) {
                words.push_back(part);
            }
        } else {
            words.push_back(word);
        }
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
    const int width = std::max(size.width, 1);
    // At 80 columns and more the lines read as they always have; narrower
    // terminals get a smaller margin, down to none at two columns, and the
    // last column is left free so that no line ends in the terminal's own
    // wrap. One column has no column to spare: a character a line.
    const int indent = width >= 64 ? 8 : width >= 40 ? 4 : width >= 3 ? 1 : 0;
    const size_t measure = static_cast<size_t>(std::max(1, std::min(53, width - indent - 1)));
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

std::string sizeNoticeScreen(TerminalSize size) {
    std::string out = std::string("\x1b[0;37;40m") + kClearSequence;
    for (char c : sizeNotice(size)) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}
