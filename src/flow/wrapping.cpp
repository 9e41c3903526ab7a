/*
 * Fills each line greedily, then carries the remainder on to the next.
 */
#include "flow/wrapping.h"

std::vector<std::string> wrapped(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string rest = text;
    std::string indent;
    while (indent.size() + rest.size() > width) {
        const size_t room = width - indent.size();
        // rfind also accepts index `room`, so with room 10 a space at 10 still leaves ten
        // characters.
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0) {
            cut = room;
        }
        lines.push_back(indent + rest.substr(0, cut));
        rest = rest.substr(cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
        indent = "  ";
    }
    lines.push_back(indent + rest);
    return lines;
}
