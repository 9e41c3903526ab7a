/*
 * Checks the hash, the keyed hash and the key derivation against known answers, and the
 * incremental hash against the one-call form. The layers build on each other, with PBKDF2 using
 * HMAC and HMAC using SHA-256, so when several tests fail the lowest one is the place to start.
 */
#include "seats/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The size is passed along with the pointer because a digest may contain zero bytes, which would
// end a plain C string early.
std::string hex(const Sha256Digest& d) {
    return hexOf(std::string(reinterpret_cast<const char*>(d.data()), d.size()));
}

// The published test vectors: FIPS 180-2's examples, RFC 4231 for HMAC and
// RFC 7914 section 11 for PBKDF2-HMAC-SHA-256.
TEST(Sha256, PublishedVectors) {
    // The failure message prints the length and not the text, since the last message is a million
    // characters long.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Two blocks: the padding does not fit after 56 bytes.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(sha256(c.message)), c.digest) << c.message.size();
    }
}

TEST(Sha256, InPiecesOfAnySizeTheSameAsWhole) {
    const std::string message(300, 'x');
    // The sizes sit around the 64-byte block, where buffering goes wrong most easily. Pieces of 65
    // give four full ones and a last one of 40, which substr cuts short by itself.
    for (size_t piece : {1u, 7u, 63u, 64u, 65u, 200u}) {
        Sha256 hash;
        for (size_t at = 0; at < message.size(); at += piece) {
            hash.add(message.substr(at, piece));
        }
        EXPECT_EQ(hex(hash.finish()), hex(sha256(message))) << piece;
    }
}

TEST(Sha256, HmacPublishedVectors) {
    const struct {
        std::string key;
        std::string message;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than a block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(hmacSha256(c.key, c.message)), c.mac) << c.message;
    }
}

TEST(Sha256, Pbkdf2PublishedVectors) {
    // 64 bytes take two 32-byte HMAC outputs, so the block counter is covered as well.
    EXPECT_EQ(hexOf(pbkdf2Sha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(hexOf(pbkdf2Sha256("Password", "NaCl", 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // A length short of a block is the start of the longer one.
    EXPECT_EQ(pbkdf2Sha256("passwd", "salt", 1, 16),
              pbkdf2Sha256("passwd", "salt", 1, 64).substr(0, 16));
}

}  // namespace
