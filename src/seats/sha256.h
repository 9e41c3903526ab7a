#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4), HMAC over it (RFC 2104) and PBKDF2 over that
// (RFC 8018), for names that a reader must not be able to make without the
// secret they come from. Bytes in, bytes out; nothing here is about seats.
using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
  public:
    Sha256();
    void add(const void* data, size_t size);
    void add(const std::string& bytes) { add(bytes.data(), bytes.size()); }
    Sha256Digest finish();

  private:
    void block(const uint8_t* data);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t length_ = 0;
};

Sha256Digest sha256(const std::string& bytes);
Sha256Digest hmacSha256(const std::string& key, const std::string& message);
// `length` bytes of PBKDF2-HMAC-SHA-256.
std::string pbkdf2Sha256(const std::string& password, const std::string& salt, unsigned iterations,
                         size_t length);

// Lower-case hexadecimal, two digits a byte.
std::string hexOf(const std::string& bytes);
