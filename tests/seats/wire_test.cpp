/*
 * Checks that frames written by the encode functions read back through FrameDecoder, and that
 * broken streams fail with an exact line saying why. Tests either go through decodeAll, which
 * feeds a byte string in pieces of a chosen size and collects the frames, or drive a decoder by
 * hand to look at held() and at its state after a failure. The side given to a decoder names the
 * receiving end: Host reads what a seat sends, Seat what a host sends. Order in a stream matters:
 * a host wants the hello first, and a seat the welcome before output.
 */
#include "seats/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the frames read before the bytes ran out or the decoder failed. problem is written only
// on failure, so a string that was empty and stays empty means success. piece must be above zero,
// since the loop advances by it.
std::vector<Frame> decodeAll(WireSide side, const std::string& bytes, size_t piece,
                             std::string* problem = nullptr) {
    FrameDecoder decoder(side);
    std::vector<Frame> frames;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const std::string part = bytes.substr(at, piece);
        decoder.feed(part.data(), part.size());
        Frame frame;
        FrameDecoder::Next next;
        // One piece may complete several frames or none, so the decoder is emptied before the next
        // piece goes in. The answer that ends the loop then tells More from Failed.
        while ((next = decoder.next(frame)) == FrameDecoder::Next::Frame) {
            frames.push_back(frame);
        }
        if (next == FrameDecoder::Next::Failed) {
            if (problem != nullptr) {
                *problem = decoder.problem();
            }
            break;
        }
    }
    return frames;
}

// A bare frame header: the kind, then the payload length in two bytes, high byte first, so 600
// becomes 2 and 88. A test can announce a length here that it never sends.
std::string header(char kind, size_t length) {
    std::string out(1, kind);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xff);
    return out;
}

TEST(Wire, WhatASeatSendsReadsBackInAnyPieces) {
    Hello hello;
    hello.code = "K7QX2M";
    hello.watch = true;
    hello.width = 132;
    hello.height = 300;
    hello.term = "xterm-256color";
    hello.utf8 = false;
    // Seven bytes from the literal and one NUL: the explicit counts keep the zero byte, which a
    // plain C string would end at.
    const std::string keys = std::string("a\r\x1b[2J\x03", 7) + std::string(1, '\0');
    const std::string stream = encodeHello(hello) + encodeKeys(keys) + encodeResize(81, 41) +
                               encodeKeys(std::string(70000, 'k')) + encodeBye();
    // Pieces of 1 and 2 split even the header, while the last size feeds the whole stream at once.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{5}, size_t{4096}, stream.size()}) {
        const std::vector<Frame> frames = decodeAll(WireSide::Host, stream, piece);
        // Five encode calls give six frames, because the 70000 keys are split in two.
        ASSERT_EQ(frames.size(), 6u) << "pieces of " << piece;
        EXPECT_EQ(frames[0].kind, FrameKind::Hello);
        EXPECT_EQ(frames[0].hello.code, "K7QX2M");
        EXPECT_TRUE(frames[0].hello.watch);
        EXPECT_EQ(frames[0].hello.width, 132);
        EXPECT_EQ(frames[0].hello.height, 300);
        EXPECT_EQ(frames[0].hello.term, "xterm-256color");
        EXPECT_FALSE(frames[0].hello.utf8);
        EXPECT_EQ(frames[1].kind, FrameKind::Keys);
        EXPECT_EQ(frames[1].bytes, keys);  // control bytes are data, kept whole
        EXPECT_EQ(frames[2].kind, FrameKind::Resize);
        EXPECT_EQ(frames[2].width, 81);
        EXPECT_EQ(frames[2].height, 41);
        // More than a frame holds goes as two frames, in order.
        EXPECT_EQ(frames[3].bytes.size(), kMaxPayload);
        EXPECT_EQ(frames[3].bytes + frames[4].bytes, std::string(70000, 'k'));
        EXPECT_EQ(frames[5].kind, FrameKind::Bye);
    }
}

TEST(Wire, WhatAHostSendsReadsBack) {
    const std::string painted = "\x1b[H\x1b[2J\x1b[1;33mMurk\xe2\x94\x80";
    const std::string stream = encodeNotice("Ada is\x1b[31m reading\n") + encodeWelcome() +
                               encodeOutput(painted) + encodeRefusal("wrong code") + encodeBye();
    const std::vector<Frame> frames = decodeAll(WireSide::Seat, stream, 3);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].kind, FrameKind::Notice);
    // The escape and the newline each become a question mark; the printable rest of the sequence
    // stays.
    EXPECT_EQ(frames[0].bytes, "Ada is?[31m reading?");  // lines lose their control bytes
    EXPECT_EQ(frames[1].kind, FrameKind::Welcome);
    EXPECT_EQ(frames[2].bytes, painted);  // painter output is passed as it is
    EXPECT_EQ(frames[3].kind, FrameKind::Refusal);
    EXPECT_EQ(frames[3].bytes, "wrong code");
    EXPECT_EQ(frames[4].kind, FrameKind::Bye);
}

TEST(Wire, AFrameCutShortWaitsForTheRest) {
    const std::string whole = encodeKeys("abc");
    FrameDecoder decoder(WireSide::Host);
    // The hello has to go first, or the host side would fail the keys instead of waiting for their
    // last byte.
    const std::string hello = encodeHello(Hello{});
    decoder.feed(hello.data(), hello.size());
    Frame frame;
    ASSERT_EQ(decoder.next(frame), FrameDecoder::Next::Frame);
    decoder.feed(whole.data(), whole.size() - 1);
    EXPECT_EQ(decoder.next(frame), FrameDecoder::Next::More);
    // Only the unfinished frame is counted; the hello already taken is gone from the buffer.
    EXPECT_EQ(decoder.held(), whole.size() - 1);
    decoder.feed(whole.data() + whole.size() - 1, 1);
    ASSERT_EQ(decoder.next(frame), FrameDecoder::Next::Frame);
    EXPECT_EQ(frame.bytes, "abc");
    EXPECT_EQ(decoder.held(), 0u);
}

TEST(Wire, BadFramesFailForGoodWithALineSayingWhy) {
    const std::string hello = encodeHello(Hello{});
    // A hello payload with one field changed.
    auto helloWith = [](size_t at, char value) {
        // at counts from the start of the payload. Below, 0 hits the version, 1 the flags, 2 the
        // terminal size and 6 the code field.
        std::string frame = encodeHello(Hello{});
        frame[kFrameHeader + at] = value;
        return frame;
    };
    Hello withTerm;
    withTerm.term = "xterm";
    std::string unprintable = encodeHello(withTerm);
    unprintable.back() = '\x1b';  // the last byte of TERM
    Hello h;
    h.term = "";
    std::string trailing = encodeHello(h);
    // Byte 2 is the low half of the payload length. Raising it by one takes in the added 'x', so
    // the frame itself is complete but its payload runs on past an empty TERM.
    trailing[2] = static_cast<char>(trailing[2] + 1);
    trailing += 'x';
    struct Case {
        WireSide side;
        std::string bytes;
        const char* problem;
    };
    // The kinds in the messages are character codes: 71 is the 'G' of GET, 79 is 'O' and 72 is
    // 'H'. Cases about a later frame begin with a good hello, or they would stop at "a frame
    // before the hello".
    const Case cases[] = {
        {WireSide::Host, "GET / HTTP/1.1\r\n", "a frame of kind 71 this end does not take"},
        {WireSide::Host, encodeOutput("x"), "a frame of kind 79 this end does not take"},
        {WireSide::Seat, hello, "a frame of kind 72 this end does not take"},
        {WireSide::Host, encodeKeys("x"), "a frame before the hello"},
        {WireSide::Host, hello + hello, "a second hello"},
        {WireSide::Host, helloWith(0, 2), "wire version 2 (this game speaks 1)"},
        {WireSide::Host, helloWith(1, 4), "a hello with unknown flags"},
        {WireSide::Host, helloWith(2, 0x20), "a hello with a terminal size out of range"},
        {WireSide::Host, helloWith(6, 100), "a hello with a bad code field"},
        {WireSide::Host, header('H', 3) + "abc", "a hello too short"},
        {WireSide::Host, unprintable, "a hello with unprintable text"},
        {WireSide::Host, trailing, "a hello with a bad TERM field"},
        {WireSide::Host, hello + header('R', 3) + "abc", "a resize of 3 bytes"},
        {WireSide::Host, hello + header('R', 4) + std::string(4, '\0'), "a resize out of range"},
        {WireSide::Host, hello + header('B', 1) + "x",
         "a frame that should be empty holds 1 bytes"},
        // Caught from the header alone, before 600 bytes have come.
        {WireSide::Seat, header('N', 600), "a line of text of 600 bytes"},
        {WireSide::Seat, encodeOutput("x"), "output before the welcome"},
        {WireSide::Seat, encodeWelcome() + encodeWelcome(), "a second welcome"},
    };
    for (const Case& c : cases) {
        std::string problem;
        decodeAll(c.side, c.bytes, c.bytes.size(), &problem);
        EXPECT_EQ(problem, c.problem) << c.problem;
        // Fed byte by byte, the same.
        problem.clear();
        // Without the clear, a stream that wrongly passed in single bytes would still show the
        // line left by the first run.
        decodeAll(c.side, c.bytes, 1, &problem);
        EXPECT_EQ(problem, c.problem) << "byte by byte: " << c.problem;
    }
}

TEST(Wire, AFailedDecoderTakesNothingMore) {
    FrameDecoder decoder(WireSide::Host);
    const std::string bad = encodeKeys("x");
    decoder.feed(bad.data(), bad.size());
    Frame frame;
    ASSERT_EQ(decoder.next(frame), FrameDecoder::Next::Failed);
    // A fresh decoder would take this hello. Here it neither revives the failed one nor stays in
    // its buffer.
    const std::string good = encodeHello(Hello{});
    decoder.feed(good.data(), good.size());
    EXPECT_EQ(decoder.next(frame), FrameDecoder::Next::Failed);
    EXPECT_EQ(decoder.held(), 0u);
}

TEST(Wire, EncodedFieldsAreHeldToTheirLimits) {
    Hello hello;
    hello.code = std::string(40, 'A');
    // The escape sits behind 100 letters, so cutting TERM to its limit drops it.
    hello.term = std::string(100, 't') + "\x1b";
    hello.width = 0;
    hello.height = 100000;
    // The limits are applied while encoding: the decoder fails a size out of range, so a frame
    // that arrives shows that 0 was raised and 100000 lowered beforehand.
    const std::vector<Frame> frames = decodeAll(WireSide::Host, encodeHello(hello), 64);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].hello.code.size(), kMaxCodeLength);
    EXPECT_EQ(frames[0].hello.term, std::string(kMaxTermLength, 't'));
    EXPECT_EQ(frames[0].hello.width, 1);
    EXPECT_EQ(frames[0].hello.height, kMaxCells);
    const std::vector<Frame> line =
        decodeAll(WireSide::Seat, encodeNotice(std::string(2000, 'n')), 64);
    // A long notice is cut to one frame, unlike keys, which go on in a second.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].bytes.size(), kMaxNoticeLength);
}

}  // namespace
