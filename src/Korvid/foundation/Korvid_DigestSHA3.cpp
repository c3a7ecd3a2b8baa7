#include "Korvid_DigestSHA3.h"

#include "Korvid_DigestBlocks.h"

#include <cstring>

namespace Korvid {

namespace {

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

// Rotation offsets and lane destinations of rho and pi, walked along the
// lane cycle that starts at lane 1.
constexpr int kRotation[24] = {1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 2, 14, 27, 41, 56, 8, 25, 43, 62, 18, 39, 61, 20, 44};
constexpr int kPiLane[24] = {10, 7, 11, 17, 18, 3, 5, 16, 8, 21, 24, 4, 15, 23, 19, 13, 12, 2, 20, 14, 22, 9, 6, 1};

constexpr uint64_t rotl(uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

// The small loops are unrolled so that the lane indices become constants
// and the state stays in registers.
void keccakF1600(uint64_t* a) {
    uint64_t c[5];
    for (int round = 0; round < 24; ++round) {
        // theta
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x)
            c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x) {
            uint64_t d = c[(x + 4) % 5] ^ rotl(c[(x + 1) % 5], 1);
#pragma GCC unroll 5
            for (int y = 0; y < 25; y += 5)
                a[y + x] ^= d;
        }
        // rho and pi
        uint64_t carried = a[1];
#pragma GCC unroll 24
        for (int i = 0; i < 24; ++i) {
            int j = kPiLane[i];
            uint64_t next = a[j];
            a[j] = rotl(carried, kRotation[i]);
            carried = next;
        }
        // chi
#pragma GCC unroll 5
        for (int y = 0; y < 25; y += 5) {
#pragma GCC unroll 5
            for (int x = 0; x < 5; ++x)
                c[x] = a[y + x];
#pragma GCC unroll 5
            for (int x = 0; x < 5; ++x)
                a[y + x] ^= ~c[(x + 1) % 5] & c[(x + 2) % 5];
        }
        // iota
        a[0] ^= kRoundConstants[round];
    }
}

void absorb(uint64_t* lanes, const uint8_t* block, uint64_t rate) {
    for (uint64_t i = 0; i < rate / 8; ++i) {
        uint64_t lane = 0;
        for (int b = 7; b >= 0; --b)
            lane = (lane << 8) | block[8 * i + b];
        lanes[i] ^= lane;
    }
    keccakF1600(lanes);
}

int32_t supportedWidth(int32_t width) {
    return (width == 224 || width == 384 || width == 512) ? width : 256;
}

} // namespace

DigestSHA3::DigestSHA3(int32_t width)
    : _width(supportedWidth(width)), _rate(200 - 2 * static_cast<uint64_t>(_width / 8)) {
    reset();
}

void DigestSHA3::reset() {
    _lanes.fill(0);
    _buffered = 0;
    _buffer.fill(0);
}

void DigestSHA3::update(const uint8_t* data, uint64_t length) {
    DigestBlocks::feed(_buffer.data(), _buffered, _rate, data, length,
                       [this](const uint8_t* blocks, uint64_t count) {
                           for (uint64_t i = 0; i < count; ++i)
                               absorb(_lanes.data(), blocks + _rate * i, _rate);
                       });
}

// Pads into a block of our own and absorbs it into the caller's copy of the
// lanes, so the engine's buffer and count stay as they were.
void DigestSHA3::finish(std::array<uint64_t, 25>& lanes) const {
    uint8_t block[maxRate];
    std::memcpy(block, _buffer.data(), _buffered);
    std::memset(block + _buffered, 0, _rate - _buffered);
    block[_buffered] ^= 0x06;
    block[_rate - 1] ^= 0x80;
    absorb(lanes.data(), block, _rate);
}

std::vector<uint8_t> DigestSHA3::digest() const {
    std::array<uint64_t, 25> lanes = _lanes;
    finish(lanes);
    std::vector<uint8_t> out(digestSize());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(lanes[i / 8] >> (8 * (i % 8)));
    return out;
}

std::string DigestSHA3::hexDigest() const {
    std::vector<uint8_t> bytes = digest();
    return DigestBlocks::hexText(bytes.data(), bytes.size());
}

std::string DigestSHA3::hash(const uint8_t* data, uint64_t length) {
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestSHA3::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
