#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes between a hosted game and a joined seat, over a local stream
// socket (doc/wire.md has the layout). Every frame is
//
//   kind (1 byte) | payload length (2 bytes, big-endian) | payload
//
// so no frame is longer than 3 + 65535 bytes and a reader never holds more.
// The kind bytes are letters so that a dump can be read.
enum class FrameKind : unsigned char {
    Hello = 'H',    // seat -> host, first frame: version, code, watch, size, TERM, UTF-8
    Welcome = 'W',  // host -> seat: the code was right, output follows
    Keys = 'K',     // seat -> host: bytes typed, as data
    Resize = 'R',   // seat -> host: width, height
    Output = 'O',   // host -> seat: bytes for the terminal
    Notice = 'N',   // host -> seat: one line of text
    Refusal = 'F',  // host -> seat: one line of text, then the host closes
    Bye = 'B',      // either way, empty: this end is leaving
};

constexpr unsigned kWireVersion = 1;
constexpr size_t kFrameHeader = 3;
constexpr size_t kMaxPayload = 65535;
// The limits a hello is held to.
constexpr size_t kMaxCodeLength = 16;
constexpr size_t kMaxTermLength = 64;
constexpr size_t kMaxNoticeLength = 512;  // notices and refusals
constexpr int kMaxCells = 4096;           // width and height, each

// What a seat says first.
struct Hello {
    unsigned version = kWireVersion;
    std::string code;
    bool watch = false;
    int width = 80;
    int height = 24;
    std::string term;  // printable ASCII
    bool utf8 = true;
};

// One decoded frame: `bytes` holds the keys, the output or the line of text;
// `hello` and `width`/`height` are filled for their kinds.
struct Frame {
    FrameKind kind = FrameKind::Bye;
    std::string bytes;
    Hello hello;
    int width = 0;
    int height = 0;
};

// Encoders. Payloads longer than a frame takes are split over several frames
// (output and keys) or cut (lines of text, which also lose anything that is
// not printable ASCII, and TERM).
std::string encodeHello(const Hello& hello);
std::string encodeWelcome();
std::string encodeKeys(const std::string& keys);
std::string encodeResize(int width, int height);
std::string encodeOutput(const std::string& output);
std::string encodeNotice(const std::string& line);
std::string encodeRefusal(const std::string& line);
std::string encodeBye();

// Which end reads: a host takes only what a seat may send, and the other way.
enum class WireSide { Host, Seat };

// Turns a byte stream into frames, whatever pieces it arrives in. A frame of
// a kind this side does not take, a payload its kind does not allow, or a
// hello that is not the first frame puts the decoder into its failed state
// for good, with one line saying why; the connection is then to be closed.
class FrameDecoder {
  public:
    enum class Next { Frame, More, Failed };

    explicit FrameDecoder(WireSide side) : side_(side) {}

    void feed(const char* data, size_t size);
    // The next whole frame, More when the bytes so far end inside one.
    Next next(Frame& frame);

    bool failed() const { return failed_; }
    const std::string& problem() const { return problem_; }
    // Bytes held for the frame in progress.
    size_t held() const { return buffer_.size() - start_; }

  private:
    Next fail(const std::string& problem);

    WireSide side_;
    std::string buffer_;
    size_t start_ = 0;
    bool sawFirst_ = false;
    bool failed_ = false;
    std::string problem_;
};

// Only printable ASCII of `text`, at most `limit` bytes: what may be shown of
// a line that came from elsewhere.
std::string printableLine(const std::string& text, size_t limit = kMaxNoticeLength);
