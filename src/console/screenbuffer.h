#pragma once

#include <streambuf>
#include <string>
#include <string_view>

// How the screen is written.
//  Terminal:   every game byte becomes its code page 437 glyph in the
//              character set in use (see glyphBytes), the line end excepted;
//              colours and clears are escape sequences.
//  Transcript: game bytes are kept as they are and colours and clears become
//              readable markers, so tests compare screens byte for byte.
enum class ScreenMode { Terminal, Transcript };

// The stream buffer behind std::cout. Game text and the console's own
// sequences meet here, in the order written, and leave together when flushed.
// Nothing leaves on a stream flush: output waits until the game is about to
// wait for the keyboard (see KeyboardBuffer) or ends.
class ScreenBuffer : public std::streambuf {
  public:
    // Flushed output goes to a file descriptor with write(2).
    ScreenBuffer(ScreenMode mode, int fd);
    // Flushed output is appended to a string.
    ScreenBuffer(ScreenMode mode, std::string* sink);
    ~ScreenBuffer() override;

    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    ScreenMode mode() const { return mode_; }

    // Bytes that bypass the glyph translation: escape sequences, markers.
    void writeRaw(std::string_view bytes);

    // Hands everything pending to the sink: one write(2) for a descriptor.
    void flushPending();

    // Bytes written by this buffer's flushes so far, and how many flushes
    // wrote anything.
    long long bytesFlushed() const { return bytesFlushed_; }
    long long writesMade() const { return writesMade_; }

    // What has been written but not yet flushed.
    const std::string& pending();

    // Notes that a new screen begins here (terminal mode): the bytes from
    // here on, once flushed, are what the terminal shows, kept so that the
    // screen can be shown again after the game was suspended.
    void markScreenStart();

    // The bytes of the screen on show. Read by a signal handler: a fixed
    // array, never reallocated.
    const char* shownScreen() const { return shown_; }
    size_t shownScreenLength() const { return shownLength_; }

    // While silent, everything written (game bytes, colours, clears) is
    // discarded and nothing is flushed; what was written before stays pending.
    void setSilent(bool silent);

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    // Moves the game bytes gathered in the staging area into the pending
    // output, translated for the mode.
    void drain();

    void keepShownScreen();

    static constexpr int kStagingSize = 4096;
    static constexpr size_t kShownCapacity = 1 << 16;
    char staging_[kStagingSize];
    char shown_[kShownCapacity];
    volatile size_t shownLength_ = 0;
    size_t screenStart_ = 0;
    bool screenStarted_ = false;
    ScreenMode mode_;
    int fd_ = -1;
    std::string* sink_ = nullptr;
    std::string pending_;
    long long bytesFlushed_ = 0;
    long long writesMade_ = 0;
    bool silent_ = false;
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
