#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// CRC-32/ISO-HDLC (zlib, PNG) over bytes fed in pieces, eight bytes a step.
class DigestCRC32 {
public:
    static constexpr std::size_t digestSize = 4;

    DigestCRC32() = default;

    void reset() { _crc = 0; }
    void update(const uint8_t* data, uint64_t length);
    // The CRC most significant byte first.
    void digest(uint8_t* out) const;
    std::string hexDigest() const;
    uint32_t value() const { return _crc; }

    std::string hash(const uint8_t* data, uint64_t length);
    std::string hash(const std::string& bytes);

private:
    // The final (inverted) CRC of everything fed so far; 0 for no bytes.
    uint32_t _crc = 0;
};

} // namespace Korvid
