#include "Korvid_DigestCRC32.h"

#include "Korvid_DigestBlocks.h"

#include <array>

namespace Korvid {

namespace {

using Tables = std::array<uint32_t, 8 * 256>;

constexpr Tables makeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i) {
            uint32_t previous = t[(k - 1) * 256 + i];
            t[k * 256 + i] = (previous >> 8) ^ t[previous & 0xFF];
        }
    return t;
}

constexpr Tables kTables = makeTables();

constexpr const uint32_t* T(std::size_t k) { return kTables.data() + k * 256; }

} // namespace

void DigestCRC32::update(const uint8_t* data, uint64_t length) {
    uint32_t c = ~_crc;
    while (length >= 8) {
        c ^= static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
             static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
        c = T(7)[c & 0xFF] ^ T(6)[(c >> 8) & 0xFF] ^ T(5)[(c >> 16) & 0xFF] ^ T(4)[c >> 24] ^ T(3)[data[4]] ^
            T(2)[data[5]] ^ T(1)[data[6]] ^ T(0)[data[7]];
        data += 8;
        length -= 8;
    }
    while (length > 0) {
        c = T(0)[(c ^ *data) & 0xFF] ^ (c >> 8);
        ++data;
        --length;
    }
    _crc = ~c;
}

void DigestCRC32::digest(uint8_t* out) const {
    out[0] = static_cast<uint8_t>(_crc >> 24);
    out[1] = static_cast<uint8_t>(_crc >> 16);
    out[2] = static_cast<uint8_t>(_crc >> 8);
    out[3] = static_cast<uint8_t>(_crc);
}

std::string DigestCRC32::hexDigest() const {
    uint8_t bytes[digestSize];
    digest(bytes);
    return DigestBlocks::hexText(bytes, digestSize);
}

std::string DigestCRC32::hash(const uint8_t* data, uint64_t length) {
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestCRC32::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
