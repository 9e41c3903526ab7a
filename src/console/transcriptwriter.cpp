/*
 * Turns game output into one byte string: text passes through with its escapes doubled, while
 * colour changes and clears are appended as bracketed markers. The writer and attributeMarker
 * share one formatter, so both yield the same bytes.
 */
#include "console/transcriptwriter.h"

#include <charconv>

const char* const kClearMarker = "\x1b[CLS]";

size_t writeAttributeMarker(int attribute, char* out) {
    char* end = out;
    *end++ = '\x1b';
    *end++ = '[';
    *end++ = 'A';
    // The bound keeps a byte for the closing bracket; even -2147483648 takes 11 characters, making
    // 15 in all.
    end = std::to_chars(end, out + kMaxMarkerLength - 1, attribute).ptr;
    *end++ = ']';
    return static_cast<size_t>(end - out);
}

std::string attributeMarker(int attribute) {
    char marker[kMaxMarkerLength];
    return std::string(marker, writeAttributeMarker(attribute, marker));
}

void TranscriptWriter::text(const char* begin, const char* end, std::string& out) {
    for (const char* p = begin; p < end; ++p) {
        out += *p;
        if (*p == '\x1b') {
            out += '\x1b';  // doubled, so no game byte reads as a marker
        }
    }
}

void TranscriptWriter::colours(int attribute, std::string& out) {
    char marker[kMaxMarkerLength];
    out.append(marker, writeAttributeMarker(attribute, marker));
}

void TranscriptWriter::clear(int, std::string& out, const std::function<void()>&) {
    out += kClearMarker;
}
