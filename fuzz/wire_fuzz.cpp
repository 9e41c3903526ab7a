// The frame decoder on arbitrary bytes, from either end and in pieces of any
// size: it holds no more than one frame, and every frame it gives is the one
// the encoders make of it, so nothing is read past or around a frame. Every
// size a hello or a resize carries is laid out as the host lays out the size
// notice for it. Then the same bytes as a script of seats against a host's
// listener.
#include <cstdlib>
#include <string>

#include "console/sizenotice.h"
#include "listenerscript.h"
#include "seats/wire.h"

namespace {

// The notice a seat of this size is shown: it must end, and fit.
void layOutNotice(int width, int height) {
    const std::string notice = sizeNotice(TerminalSize{width, height});
    size_t start = 0;
    while (start <= notice.size()) {
        size_t end = notice.find('\n', start);
        if (end == std::string::npos) {
            end = notice.size();
        }
        if (end - start > static_cast<size_t>(width)) {
            std::abort();
        }
        start = end + 1;
    }
}

std::string encodedAgain(const Frame& frame) {
    switch (frame.kind) {
        case FrameKind::Hello:
            return encodeHello(frame.hello);
        case FrameKind::Welcome:
            return encodeWelcome();
        case FrameKind::Keys:
            if (frame.bytes.empty()) {
                break;  // the encoders make no empty frames; the decoder takes them
            }
            return encodeKeys(frame.bytes);
        case FrameKind::Resize:
            return encodeResize(frame.width, frame.height);
        case FrameKind::Output:
            if (frame.bytes.empty()) {
                break;
            }
            return encodeOutput(frame.bytes);
        case FrameKind::Bye:
            return encodeBye();
        case FrameKind::Notice:
        case FrameKind::Refusal:
            break;
    }
    // Lines are cleaned when shown, not when read: the raw frame.
    std::string raw(1, static_cast<char>(frame.kind));
    raw += static_cast<char>(frame.bytes.size() >> 8);
    raw += static_cast<char>(frame.bytes.size() & 0xff);
    return raw + frame.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte: which end reads, and the size of the pieces.
    const WireSide side = (data[0] & 1) != 0 ? WireSide::Host : WireSide::Seat;
    const size_t piece = 1 + (data[0] >> 1);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    FrameDecoder decoder(side);
    std::string decoded;
    bool failed = false;
    for (size_t at = 0; at < bytes.size() && !failed; at += piece) {
        const std::string part = bytes.substr(at, piece);
        decoder.feed(part.data(), part.size());
        if (decoder.held() > kFrameHeader + kMaxPayload + piece) {
            std::abort();
        }
        Frame frame;
        FrameDecoder::Next next;
        while ((next = decoder.next(frame)) == FrameDecoder::Next::Frame) {
            if (frame.kind == FrameKind::Hello) {
                layOutNotice(frame.hello.width, frame.hello.height);
            } else if (frame.kind == FrameKind::Resize) {
                layOutNotice(frame.width, frame.height);
            }
            decoded += encodedAgain(frame);
        }
        if (next == FrameDecoder::Next::Failed) {
            failed = true;
            if (decoder.problem().empty() || decoder.held() != 0) {
                std::abort();
            }
            // Failed for good.
            const std::string hello = encodeHello(Hello{});
            decoder.feed(hello.data(), hello.size());
            if (decoder.next(frame) != FrameDecoder::Next::Failed) {
                std::abort();
            }
        }
    }
    if (bytes.compare(0, decoded.size(), decoded) != 0) {
        std::abort();
    }
    runListenerScript(data, size);
    return 0;
}
