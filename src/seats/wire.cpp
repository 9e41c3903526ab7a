/*
 * Builds the frames each end sends and takes apart the bytes it receives. The encoders clamp or
 * cut their values to the limits the parsers enforce, then go through frame(), which writes the
 * header. On the reading side the caller hands bytes to feed() and then calls next() until it
 * returns More or Failed; next() checks kind, length and order from the header before it waits for
 * the payload. A failure is final: the decoder empties its buffer and ignores later input.
 */
#include "seats/wire.h"

#include <algorithm>
#include <utility>

namespace {

// High byte first: 300 goes out as 0x01 0x2c. Anything above 16 bits is lost, so callers keep
// values within 65535.
void putShort(std::string& out, unsigned value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// The caller must know that at + 1 is inside `in`. The casts keep bytes from 0x80 up from turning
// negative where char is signed.
unsigned getShort(const std::string& in, size_t at) {
    return (static_cast<unsigned char>(in[at]) << 8) | static_cast<unsigned char>(in[at + 1]);
}

// The payload must not exceed kMaxPayload, or the length in the header would no longer match what
// follows. frames() splits to ensure this, and the other callers send short payloads.
std::string frame(FrameKind kind, const std::string& payload) {
    std::string out;
    out.reserve(kFrameHeader + payload.size());
    out += static_cast<char>(kind);
    putShort(out, static_cast<unsigned>(payload.size()));
    out += payload;
    return out;
}

// Long payloads as several frames of the same kind.
std::string frames(FrameKind kind, const std::string& payload) {
    // 70000 bytes become frames of 65535 and 4465. An empty payload gives no frame at all, so
    // nothing is sent for it.
    std::string out;
    for (size_t at = 0; at < payload.size(); at += kMaxPayload) {
        out += frame(kind, payload.substr(at, kMaxPayload));
    }
    return out;
}

bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

int clampCells(int cells) {
    return std::clamp(cells, 1, kMaxCells);
}

// Parses a hello payload; empty on success, else why not.
std::string parseHello(const std::string& p, Hello& hello) {
    // 8 is the size with both texts empty: version, flags, two sizes of 2 bytes and two length
    // bytes. The fixed fields can then be read without further checks.
    if (p.size() < 8) {
        return "a hello too short";
    }
    hello.version = static_cast<unsigned char>(p[0]);
    // The version is tested before the rest is interpreted, so a seat with another version gets
    // that as its reason, not a complaint about some later field.
    if (hello.version != kWireVersion) {
        return "wire version " + std::to_string(hello.version) + " (this game speaks " +
               std::to_string(kWireVersion) + ")";
    }
    const unsigned flags = static_cast<unsigned char>(p[1]);
    // Bit 0 is watch and bit 1 is UTF-8; a hello with any other bit set is refused.
    if ((flags & ~3u) != 0) {
        return "a hello with unknown flags";
    }
    hello.watch = (flags & 1u) != 0;
    hello.utf8 = (flags & 2u) != 0;
    hello.width = static_cast<int>(getShort(p, 2));
    hello.height = static_cast<int>(getShort(p, 4));
    if (hello.width < 1 || hello.width > kMaxCells || hello.height < 1 ||
        hello.height > kMaxCells) {
        return "a hello with a terminal size out of range";
    }
    size_t at = 6;
    const size_t codeLength = static_cast<unsigned char>(p[at++]);
    // The + 1 keeps room for the TERM length byte that is read next.
    if (codeLength > kMaxCodeLength || at + codeLength + 1 > p.size()) {
        return "a hello with a bad code field";
    }
    hello.code = p.substr(at, codeLength);
    at += codeLength;
    const size_t termLength = static_cast<unsigned char>(p[at++]);
    // TERM must end exactly where the payload does, so stray bytes are refused too. With a 4-byte
    // code and "xterm", `at` is 12 here and 12 + 5 must equal a payload of 17.
    if (termLength > kMaxTermLength || at + termLength != p.size()) {
        return "a hello with a bad TERM field";
    }
    hello.term = p.substr(at, termLength);
    if (!printable(hello.code) || !printable(hello.term)) {
        return "a hello with unprintable text";
    }
    return "";
}

std::string parseSize(const std::string& p, int& width, int& height) {
    if (p.size() != 4) {
        return "a resize of " + std::to_string(p.size()) + " bytes";
    }
    width = static_cast<int>(getShort(p, 0));
    height = static_cast<int>(getShort(p, 2));
    if (width < 1 || width > kMaxCells || height < 1 || height > kMaxCells) {
        return "a resize out of range";
    }
    return "";
}

}  // namespace

std::string printableLine(const std::string& text, size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() == limit) {
            break;
        }
        out += c >= ' ' && c <= '~' ? c : '?';
    }
    return out;
}

std::string encodeHello(const Hello& hello) {
    std::string p;
    p += static_cast<char>(hello.version & 0xff);
    p += static_cast<char>((hello.watch ? 1 : 0) | (hello.utf8 ? 2 : 0));
    putShort(p, static_cast<unsigned>(clampCells(hello.width)));
    putShort(p, static_cast<unsigned>(clampCells(hello.height)));
    // Cutting to the limit also makes the length fit its single byte. A longer code is sent
    // shortened, without an error.
    const std::string code = printableLine(hello.code, kMaxCodeLength);
    p += static_cast<char>(code.size());
    p += code;
    const std::string term = printableLine(hello.term, kMaxTermLength);
    p += static_cast<char>(term.size());
    p += term;
    return frame(FrameKind::Hello, p);
}

std::string encodeWelcome() {
    return frame(FrameKind::Welcome, "");
}

std::string encodeKeys(const std::string& keys) {
    return frames(FrameKind::Keys, keys);
}

std::string encodeResize(int width, int height) {
    std::string p;
    putShort(p, static_cast<unsigned>(clampCells(width)));
    putShort(p, static_cast<unsigned>(clampCells(height)));
    return frame(FrameKind::Resize, p);
}

std::string encodeOutput(const std::string& output) {
    return frames(FrameKind::Output, output);
}

// The default limit of printableLine is kMaxNoticeLength, the same bound next() puts on notices
// and refusals.
std::string encodeNotice(const std::string& line) {
    return frame(FrameKind::Notice, printableLine(line));
}

std::string encodeRefusal(const std::string& line) {
    return frame(FrameKind::Refusal, printableLine(line));
}

std::string encodeBye() {
    return frame(FrameKind::Bye, "");
}

// Only stores; nothing is checked until next() runs.
void FrameDecoder::feed(const char* data, size_t size) {
    if (failed_) {
        return;
    }
    // What was read is dropped before the buffer grows.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(data, size);
}

FrameDecoder::Next FrameDecoder::fail(const std::string& problem) {
    failed_ = true;
    problem_ = problem;
    buffer_.clear();
    start_ = 0;
    return Next::Failed;
}

// `out` is written only when a frame is returned. More leaves the buffer and start_ as they were,
// so the next call reads the same header again and repeats the checks with the same result.
FrameDecoder::Next FrameDecoder::next(Frame& out) {
    if (failed_) {
        return Next::Failed;
    }
    if (held() < kFrameHeader) {
        return Next::More;
    }
    const unsigned char kindByte = static_cast<unsigned char>(buffer_[start_]);
    const size_t length = getShort(buffer_, start_ + 1);
    // The enum has a fixed underlying type, so any byte can be cast; one that names no kind
    // matches no case and leaves `known` false.
    const FrameKind kind = static_cast<FrameKind>(kindByte);
    bool known = false;
    switch (kind) {
        case FrameKind::Hello:
        case FrameKind::Keys:
        case FrameKind::Resize:
            known = side_ == WireSide::Host;
            break;
        case FrameKind::Welcome:
        case FrameKind::Output:
        case FrameKind::Notice:
        case FrameKind::Refusal:
            known = side_ == WireSide::Seat;
            break;
        case FrameKind::Bye:
            known = true;
            break;
    }
    if (!known) {
        return fail("a frame of kind " + std::to_string(kindByte) + " this end does not take");
    }
    // Sizes that are wrong for their kind are caught before waiting for them.
    if ((kind == FrameKind::Welcome || kind == FrameKind::Bye) && length != 0) {
        return fail("a frame that should be empty holds " + std::to_string(length) + " bytes");
    }
    if ((kind == FrameKind::Notice || kind == FrameKind::Refusal) && length > kMaxNoticeLength) {
        return fail("a line of text of " + std::to_string(length) + " bytes");
    }
    // For a host, sawFirst_ means a hello was decoded. The two sides are equal in just the bad
    // cases: no hello yet and another kind (false == false), or a hello after one (true == true).
    // Even a bye is refused before the hello.
    if (side_ == WireSide::Host && sawFirst_ == (kind == FrameKind::Hello)) {
        return fail(sawFirst_ ? "a second hello" : "a frame before the hello");
    }
    // For a seat, sawFirst_ means the welcome came. Notices, refusals and byes may precede it, so
    // a host can turn a seat away without a welcome.
    if (side_ == WireSide::Seat && kind == FrameKind::Output && !sawFirst_) {
        return fail("output before the welcome");
    }
    if (side_ == WireSide::Seat && kind == FrameKind::Welcome && sawFirst_) {
        return fail("a second welcome");
    }
    if (held() < kFrameHeader + length) {
        return Next::More;
    }
    const std::string payload = buffer_.substr(start_ + kFrameHeader, length);
    Frame frame;
    frame.kind = kind;
    std::string problem;
    if (kind == FrameKind::Hello) {
        problem = parseHello(payload, frame.hello);
    } else if (kind == FrameKind::Resize) {
        problem = parseSize(payload, frame.width, frame.height);
    } else {
        frame.bytes = payload;
    }
    if (!problem.empty()) {
        return fail(problem);
    }
    // Set only after the payload has parsed, since a hello that is still incomplete will pass the
    // order check again.
    if (kind == FrameKind::Hello || kind == FrameKind::Welcome) {
        sawFirst_ = true;
    }
    // Moving start_ uses up the frame without shifting the buffer for each one; feed() discards
    // the used part later.
    start_ += kFrameHeader + length;
    out = std::move(frame);
    return Next::Frame;
}
