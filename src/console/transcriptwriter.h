#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The output for tests: game bytes are kept as they are and colours and
// clears become readable markers, so that screens compare byte for byte.
class TranscriptWriter {
  public:
    void text(const char* begin, const char* end, std::string& out);
    // The whole attribute as the game set it, bits above the colours included.
    void colours(int attribute, std::string& out);
    void clear(int attribute, std::string& out, const std::function<void()>& between);
    void silenceEnded() {}
};

// The transcript marker for an attribute change and for a cleared screen.
// Markers begin with the escape byte; a game byte 27 is doubled in a
// transcript, so no game text can look like a marker.
std::string attributeMarker(int attribute);
// The marker written into `out` (at least kMaxMarkerLength bytes); returns its
// length.
constexpr int kMaxMarkerLength = 16;
size_t writeAttributeMarker(int attribute, char* out);
extern const char* const kClearMarker;
