#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Korvid {

// SHA-256 (FIPS 180-4) over bytes fed in pieces.
// A plain value: copying it copies the running computation. The digest can
// be read at any time without ending the computation.
class DigestSHA256 {
public:
    static constexpr std::size_t digestSize = 32;
    static constexpr std::size_t blockSize = 64;

    DigestSHA256();

    void reset();
    void update(const uint8_t* data, uint64_t length);
    // Writes digestSize bytes.
    void digest(uint8_t* out) const;
    std::string hexDigest() const;

    std::string hash(const uint8_t* data, uint64_t length);
    std::string hash(const std::string& bytes);

private:
    uint64_t _transformed;
    uint64_t _buffered;
    std::array<uint8_t, 64> _buffer;
    std::array<uint32_t, 8> _state;
};

} // namespace Korvid
