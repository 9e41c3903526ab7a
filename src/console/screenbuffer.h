#pragma once

#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "console/painter.h"
#include "console/screenmodel.h"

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
// wait for the keyboard (see KeyboardBuffer) or ends, or until it passes a
// bound, so that no amount of output is ever held.
//
// On a real terminal a screen model can be attached: game bytes, colours and
// clears then go into the model as they come, and a flush writes only what
// differs from what the terminal was last sent.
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

    // Turns the terminal front end on: a model of a width x height screen
    // that the terminal shows cleared in `attribute`, the colours in force.
    void useModel(int width, int height, int attribute);
    bool modelled() const { return modelled_; }
    // The terminal has a new size; the next flush lays the model out for it
    // and writes every cell.
    void resizeModel(int width, int height);
    // The model's colours and clear, in order with the game bytes written.
    void setColours(int attribute);
    void clearModel(int attribute);
    // The model that typed keys echo into, the game's bytes so far applied;
    // none when there is no model or output is silent.
    ScreenModel* echoModel();
    Painter& painter() { return painter_; }

    // While silent, everything written is dropped: game bytes, colours,
    // clears, echo. The next output after it begins with a clear.
    void setSilent(bool silent);
    // Set when silence ends, until taken: the colours the game believes in
    // force were never sent.
    bool takeColoursForgotten();

    // Output pending beyond this is handed on without waiting (no model).
    static constexpr size_t kPendingBound = size_t{1} << 16;

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    // Moves the game bytes gathered in the staging area into the pending
    // output, translated for the mode.
    void drain();

    static constexpr int kStagingSize = 4096;
    char staging_[kStagingSize];
    bool modelled_ = false;
    bool silent_ = false;
    bool coloursForgotten_ = false;
    ScreenModel model_;
    Painter painter_;
    std::vector<Cell> grid_;
    ScreenMode mode_;
    int fd_ = -1;
    std::string* sink_ = nullptr;
    std::string pending_;
    long long bytesFlushed_ = 0;
    long long writesMade_ = 0;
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
