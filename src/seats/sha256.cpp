/*
 * Computes SHA-256 digests and builds keyed and stretched hashes on them. Sha256::add gathers
 * input into 64-byte blocks, block folds each into the running state, and finish pads the last one
 * and reads the state out. Hmac keeps two hashers already fed with the key and copies them for
 * each message, and pbkdf2Sha256 runs one Hmac over its own results again and again. finish pads
 * the object in place, so a Sha256 serves for one digest and must not be used after it.
 */
#include "seats/sha256.h"

#include <cstring>

namespace {

// The standard's constants, one per round and in round order; a single wrong digit changes the
// digests, and with them the tags in socket names.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Must equal the size of `pending_` in the header.
constexpr size_t kBlock = 64;

// `n` must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
uint32_t rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

std::string asString(const Sha256Digest& d) {
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

// HMAC with the key's two padded blocks hashed once, for the many messages
// of PBKDF2.
class Hmac {
  public:
    // A key longer than a block is replaced by its 32-byte digest, while one of exactly 64 bytes
    // is used as it is. Both pads start from the same zero-filled key.
    explicit Hmac(const std::string& key) {
        std::string k = key.size() > kBlock ? asString(sha256(key)) : key;
        k.resize(kBlock, '\0');
        std::string inner = k;
        std::string outer = k;
        for (size_t i = 0; i < kBlock; ++i) {
            inner[i] = static_cast<char>(inner[i] ^ 0x36);
            outer[i] = static_cast<char>(outer[i] ^ 0x5c);
        }
        inner_.add(inner);
        outer_.add(outer);
    }
    // Works on copies, so the keyed states stay fresh for the next message. A 32-byte message then
    // takes two block calls instead of four.
    Sha256Digest of(const void* data, size_t size) const {
        Sha256 in = inner_;
        in.add(data, size);
        const Sha256Digest inside = in.finish();
        Sha256 out = outer_;
        out.add(inside.data(), inside.size());
        return out.finish();
    }

  private:
    Sha256 inner_;
    Sha256 outer_;
};

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Reads exactly 64 bytes. The sums rely on unsigned 32-bit wrap-around.
void Sha256::block(const uint8_t* data) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // Big-endian whatever the machine: 61 62 63 80 becomes 0x61626380. The casts come before
        // the shifts because a promoted byte is a signed int, too narrow for a high byte moved up
        // by 24.
        w[i] = static_cast<uint32_t>(data[4 * i]) << 24 |
               static_cast<uint32_t>(data[4 * i + 1]) << 16 |
               static_cast<uint32_t>(data[4 * i + 2]) << 8 | static_cast<uint32_t>(data[4 * i + 3]);
    }
    // Each word needs earlier ones, so the order is fixed: w[16] comes from w[0], w[1], w[9] and
    // w[14].
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + kRound[i] + w[i];
        const uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // Shifts from the far end down, so each variable is copied before it is overwritten; `a`
        // comes last.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the former state, not stored over it, which chains each block to those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

// Between calls `pendingSize_` stays below 64. With 10 bytes pending and 130 arriving, 54 fill the
// block, 64 are hashed straight from the input and 12 are left pending.
void Sha256::add(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    length_ += size;
    while (size > 0) {
        if (pendingSize_ == 0 && size >= kBlock) {
            block(bytes);
            bytes += kBlock;
            size -= kBlock;
            continue;
        }
        const size_t take = std::min(size, kBlock - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes, take);
        pendingSize_ += take;
        bytes += take;
        size -= take;
        if (pendingSize_ == kBlock) {
            block(pending_.data());
            pendingSize_ = 0;
        }
    }
}

Sha256Digest Sha256::finish() {
    // Taken before padding, since add counts the padding bytes too.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80;
    add(&one, 1);
    const uint8_t zero = 0;
    // Compares with != because the marker may land past 56: a 60-byte message has 61 pending,
    // three zeros complete that block, and 56 more reach the stop.
    while (pendingSize_ != kBlock - 8) {
        add(&zero, 1);
    }
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) {
        tail[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    }
    // These eight bytes fill the block exactly, so add hashes it and `state_` is final.
    add(tail, sizeof tail);
    Sha256Digest digest;
    for (size_t i = 0; i < 8; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

Sha256Digest sha256(const std::string& bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

Sha256Digest hmacSha256(const std::string& key, const std::string& message) {
    return Hmac(key).of(message.data(), message.size());
}

// Each pass of the outer loop yields 32 bytes: a length of 16 takes one pass, 40 takes two and is
// cut. The first HMAC runs regardless, so 0 iterations give the same as 1.
std::string pbkdf2Sha256(const std::string& password, const std::string& salt, unsigned iterations,
                         size_t length) {
    const Hmac mac(password);
    std::string out;
    for (uint32_t index = 1; out.size() < length; ++index) {
        std::string first = salt;
        // Appends the block number to the salt as four big-endian bytes, counting from 1, so each
        // output block starts from a different message.
        for (int shift = 24; shift >= 0; shift -= 8) {
            first += static_cast<char>((index >> shift) & 0xff);
        }
        Sha256Digest u = mac.of(first.data(), first.size());
        Sha256Digest t = u;
        for (unsigned i = 1; i < iterations; ++i) {
            // Each step hashes the one before, so the steps cannot be run side by side; folding
            // all of them into `t` makes each one count.
            u = mac.of(u.data(), u.size());
            for (size_t j = 0; j < t.size(); ++j) {
                t[j] ^= u[j];
            }
        }
        out += asString(t);
    }
    out.resize(length);
    return out;
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned matters: a negative char would give a negative index into `digits`.
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}
