#pragma once

#include <streambuf>
#include <string>
#include <string_view>
#include <variant>

#include "console/charset.h"
#include "console/modelwriter.h"
#include "console/screenmodel.h"
#include "console/streamwriter.h"
#include "console/transcriptwriter.h"
#include "platform/handle.h"

// How the screen is written, chosen once for the life of a screen.
//  Stream:     every game byte becomes its code page 437 glyph in the
//              character set (see glyphBytes), the line end excepted; colours
//              and clears are escape sequences (a pipe, a file, a terminal
//              that is not modelled).
//  Model:      a terminal kept as a screen model: a flush writes only what
//              differs from what the terminal was last sent.
//  Transcript: game bytes are kept as they are and colours and clears become
//              readable markers, so tests compare screens byte for byte.
enum class ScreenMode { Stream, Model, Transcript };

// The stream buffer behind std::cout, one per terminal. Game text and the
// console's own sequences meet here, in the order written, and leave together
// when flushed. Nothing leaves on a stream flush: output waits until the game
// is about to wait for the keyboard (see KeyboardBuffer) or ends, or until it
// passes a bound, so that no amount of output is ever held.
//
// It keeps the colours the game has set; the writer of its mode keeps what the
// terminal shows.
class ScreenBuffer : public std::streambuf {
  public:
    // Flushed output is written to `out`: a terminal, a pipe or a file.
    ScreenBuffer(ScreenMode mode, platform::Handle out, Charset charset = Charset::Utf8);
    // Flushed output is appended to a string.
    ScreenBuffer(ScreenMode mode, std::string* sink, Charset charset = Charset::Utf8);
    ~ScreenBuffer() override;

    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    ScreenMode mode() const { return mode_; }
    Charset charset() const { return charset_; }

    // Bytes that bypass the glyph translation: escape sequences, markers.
    void writeRaw(std::string_view bytes);

    // Hands everything pending to the sink: one write for a stream.
    void flushPending();

    // Bytes written by this buffer's flushes so far, and how many flushes
    // wrote anything.
    long long bytesFlushed() const { return bytesFlushed_; }
    long long writesMade() const { return writesMade_; }

    // What has been written but not yet flushed.
    const std::string& pending();

    // The attribute the game set last (its low 16 bits); every character
    // written afterwards shows in its colours.
    int attribute() const { return attribute_; }
    void setColours(int attribute);
    // Clears the screen, in the order written, in the colours set.
    void clear();
    // The terminal shows these colours already, and the game has set them.
    void assumeShown(int attribute);

    // Model mode only (elsewhere these do nothing). The terminal has a new
    // size; the next flush writes every cell.
    void resize(int width, int height);
    // The columns the game may fill on each row: the terminal's width in
    // model mode, 0 elsewhere (a pipe, a file, a transcript), where the rows
    // are as long as the game writes them.
    int columns() const;
    // The terminal's height in model mode, likewise 0 elsewhere.
    int rows() const;
    // The terminal was just cleared in these colours (see kClearSequence),
    // and so is the model.
    void assumeCleared(int attribute);
    // Moves the view over a screen taller than the terminal; painted at the
    // next flush.
    void moveView(ViewMove move);
    // The model that typed keys echo into, the game's bytes so far applied;
    // none outside model mode or while silent.
    ScreenModel* echoModel();
    // Model mode only: what the terminal can do; the next flush writes every
    // cell.
    void setCapabilities(const TerminalCaps& caps);

    // A warning of the console's own, on a line of its own. A model takes it
    // into its picture below what the game wrote, painted at the next flush,
    // and true is returned. Any other screen hands on what it holds, so that
    // the warning the caller writes on the error stream follows it, and false
    // is returned.
    bool showWarning(std::string_view line);

    // The screens as they always were, without the aids to following the
    // game (see aidsShown); a terminal shows the aids unless told this.
    void setClassic(bool classic);
    bool classic() const { return classic_; }
    // Model mode only: keeps line `line` of the screen since the last clear
    // in sight while the screen is taller than the terminal, as long as the
    // aids are shown (see ModelWriter::keepInView); the next clear forgets it.
    void keepInView(size_t line);

    // Model mode only: a line kept on the terminal's last row (see
    // ModelWriter::setStatus), painted at the next flush; empty for none.
    void setStatusLine(const std::string& line);
    // Model mode only: a line under what the game wrote last, until the next
    // clear (see ModelWriter::setNote); empty for none.
    void setNote(const std::string& line);
    // How many clears the game has written on this screen.
    long long clears() const { return clears_; }

    // Model mode only: this screen takes the picture `from` has (its model,
    // its colours, whether it is silent and whether it is classic); the next
    // flush writes every cell.
    void copyPicture(ScreenBuffer& from);

    // While silent nothing is shown. In model mode the game's bytes, colours
    // and clears still go into the model, so that the first flush after the
    // silence shows the screen the game wrote; in the other modes they are
    // dropped, and the game's next clear starts a screen of its own.
    void setSilent(bool silent);

    // Output pending beyond this is handed on without waiting (no model).
    static constexpr size_t kPendingBound = size_t{1} << 16;

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    // Moves the game bytes gathered in the staging area to the writer.
    void drain();
    bool dropping() const { return silent_ && !modelled_; }
    // Past kPendingBound, without a model, the output is handed on at once.
    void handOnIfLarge();

    static constexpr int kStagingSize = 4096;
    char staging_[kStagingSize];
    const ScreenMode mode_;
    const Charset charset_;
    const bool modelled_;
    std::variant<StreamWriter, ModelWriter, TranscriptWriter> writer_;
    int attribute_ = 7;
    bool silent_ = false;
    bool classic_ = false;
    platform::Handle out_ = platform::kNoHandle;
    std::string* sink_ = nullptr;
    std::string pending_;
    long long bytesFlushed_ = 0;
    long long writesMade_ = 0;
    long long clears_ = 0;
};

// Whether the screen shows the aids to following the game: on a terminal kept
// as a screen model, unless it is classic. A pipe and a transcript are the
// game's exact, scripted form and never show them.
bool aidsShown(const ScreenBuffer& screen);
