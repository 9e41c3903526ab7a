/*
 * Translates game bytes, colour changes and clears into terminal output appended to the caller's
 * string. The colours last sent are remembered in shown_, which both colour changes and clears
 * consult.
 */
#include "console/streamwriter.h"

#include "console/colour.h"

const char* const kClearSequence = "\x1b[H\x1b[2J\x1b[3J";

void StreamWriter::text(const char* begin, const char* end, std::string& out) {
    for (const char* p = begin; p < end; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte == '\n') {
            out += '\n';
        } else {
            out += glyphBytes(charset_, byte);
        }
    }
}

void StreamWriter::colours(int attribute, std::string& out) {
    if (forgotten_) {
        forgotten_ = false;
        // With -1 as the old colours nothing counts as already shown, so the change is written in
        // full.
        shown_ = -1;
    }
    const int colours = attribute & 0xFF;
    char sequence[kMaxSgrLength];
    out.append(sequence, static_cast<size_t>(writeAttributeChangeSgr(shown_, colours, sequence)));
    shown_ = colours;
}

void StreamWriter::clear(int attribute, std::string& out, const std::function<void()>& between) {
    if (forgotten_) {
        forgotten_ = false;
        shown_ = attribute & 0xFF;
    }
    // While the colours are still unknown the clear goes out alone, and between is not called.
    if (shown_ >= 0) {
        char sequence[kMaxSgrLength];
        out.append(sequence, static_cast<size_t>(writeAttributeChangeSgr(-1, shown_, sequence)));
        if (between) {
            between();
        }
    }
    out += kClearSequence;
}
