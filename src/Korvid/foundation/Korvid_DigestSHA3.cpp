#include "Korvid_DigestSHA3.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#include <bit>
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

constexpr uint64_t rotl(uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

// Every lane in a variable of its own and two rounds written out, the
// first from a into e and the second back, so that the state stays in
// registers and no index is computed at run time.
inline __attribute__((always_inline)) void keccakF1600Rounds(uint64_t* lanes) {
    uint64_t a0 = lanes[0];
    uint64_t a1 = lanes[1];
    uint64_t a2 = lanes[2];
    uint64_t a3 = lanes[3];
    uint64_t a4 = lanes[4];
    uint64_t a5 = lanes[5];
    uint64_t a6 = lanes[6];
    uint64_t a7 = lanes[7];
    uint64_t a8 = lanes[8];
    uint64_t a9 = lanes[9];
    uint64_t a10 = lanes[10];
    uint64_t a11 = lanes[11];
    uint64_t a12 = lanes[12];
    uint64_t a13 = lanes[13];
    uint64_t a14 = lanes[14];
    uint64_t a15 = lanes[15];
    uint64_t a16 = lanes[16];
    uint64_t a17 = lanes[17];
    uint64_t a18 = lanes[18];
    uint64_t a19 = lanes[19];
    uint64_t a20 = lanes[20];
    uint64_t a21 = lanes[21];
    uint64_t a22 = lanes[22];
    uint64_t a23 = lanes[23];
    uint64_t a24 = lanes[24];
    uint64_t e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15, e16, e17, e18, e19, e20, e21, e22, e23, e24;
    for (int round = 0; round < 24; round += 2) {
        {
            const uint64_t c0 = a0 ^ a5 ^ a10 ^ a15 ^ a20;
            const uint64_t c1 = a1 ^ a6 ^ a11 ^ a16 ^ a21;
            const uint64_t c2 = a2 ^ a7 ^ a12 ^ a17 ^ a22;
            const uint64_t c3 = a3 ^ a8 ^ a13 ^ a18 ^ a23;
            const uint64_t c4 = a4 ^ a9 ^ a14 ^ a19 ^ a24;
            const uint64_t d0 = c4 ^ rotl(c1, 1);
            const uint64_t d1 = c0 ^ rotl(c2, 1);
            const uint64_t d2 = c1 ^ rotl(c3, 1);
            const uint64_t d3 = c2 ^ rotl(c4, 1);
            const uint64_t d4 = c3 ^ rotl(c0, 1);
            {
                const uint64_t b0 = a0 ^ d0;
                const uint64_t b1 = rotl(a6 ^ d1, 44);
                const uint64_t b2 = rotl(a12 ^ d2, 43);
                const uint64_t b3 = rotl(a18 ^ d3, 21);
                const uint64_t b4 = rotl(a24 ^ d4, 14);
                e0 = b0 ^ (~b1 & b2);
                e1 = b1 ^ (~b2 & b3);
                e2 = b2 ^ (~b3 & b4);
                e3 = b3 ^ (~b4 & b0);
                e4 = b4 ^ (~b0 & b1);
                e0 ^= kRoundConstants[round];
            }
            {
                const uint64_t b0 = rotl(a3 ^ d3, 28);
                const uint64_t b1 = rotl(a9 ^ d4, 20);
                const uint64_t b2 = rotl(a10 ^ d0, 3);
                const uint64_t b3 = rotl(a16 ^ d1, 45);
                const uint64_t b4 = rotl(a22 ^ d2, 61);
                e5 = b0 ^ (~b1 & b2);
                e6 = b1 ^ (~b2 & b3);
                e7 = b2 ^ (~b3 & b4);
                e8 = b3 ^ (~b4 & b0);
                e9 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(a1 ^ d1, 1);
                const uint64_t b1 = rotl(a7 ^ d2, 6);
                const uint64_t b2 = rotl(a13 ^ d3, 25);
                const uint64_t b3 = rotl(a19 ^ d4, 8);
                const uint64_t b4 = rotl(a20 ^ d0, 18);
                e10 = b0 ^ (~b1 & b2);
                e11 = b1 ^ (~b2 & b3);
                e12 = b2 ^ (~b3 & b4);
                e13 = b3 ^ (~b4 & b0);
                e14 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(a4 ^ d4, 27);
                const uint64_t b1 = rotl(a5 ^ d0, 36);
                const uint64_t b2 = rotl(a11 ^ d1, 10);
                const uint64_t b3 = rotl(a17 ^ d2, 15);
                const uint64_t b4 = rotl(a23 ^ d3, 56);
                e15 = b0 ^ (~b1 & b2);
                e16 = b1 ^ (~b2 & b3);
                e17 = b2 ^ (~b3 & b4);
                e18 = b3 ^ (~b4 & b0);
                e19 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(a2 ^ d2, 62);
                const uint64_t b1 = rotl(a8 ^ d3, 55);
                const uint64_t b2 = rotl(a14 ^ d4, 39);
                const uint64_t b3 = rotl(a15 ^ d0, 41);
                const uint64_t b4 = rotl(a21 ^ d1, 2);
                e20 = b0 ^ (~b1 & b2);
                e21 = b1 ^ (~b2 & b3);
                e22 = b2 ^ (~b3 & b4);
                e23 = b3 ^ (~b4 & b0);
                e24 = b4 ^ (~b0 & b1);
            }
        }
        {
            const uint64_t c0 = e0 ^ e5 ^ e10 ^ e15 ^ e20;
            const uint64_t c1 = e1 ^ e6 ^ e11 ^ e16 ^ e21;
            const uint64_t c2 = e2 ^ e7 ^ e12 ^ e17 ^ e22;
            const uint64_t c3 = e3 ^ e8 ^ e13 ^ e18 ^ e23;
            const uint64_t c4 = e4 ^ e9 ^ e14 ^ e19 ^ e24;
            const uint64_t d0 = c4 ^ rotl(c1, 1);
            const uint64_t d1 = c0 ^ rotl(c2, 1);
            const uint64_t d2 = c1 ^ rotl(c3, 1);
            const uint64_t d3 = c2 ^ rotl(c4, 1);
            const uint64_t d4 = c3 ^ rotl(c0, 1);
            {
                const uint64_t b0 = e0 ^ d0;
                const uint64_t b1 = rotl(e6 ^ d1, 44);
                const uint64_t b2 = rotl(e12 ^ d2, 43);
                const uint64_t b3 = rotl(e18 ^ d3, 21);
                const uint64_t b4 = rotl(e24 ^ d4, 14);
                a0 = b0 ^ (~b1 & b2);
                a1 = b1 ^ (~b2 & b3);
                a2 = b2 ^ (~b3 & b4);
                a3 = b3 ^ (~b4 & b0);
                a4 = b4 ^ (~b0 & b1);
                a0 ^= kRoundConstants[round + 1];
            }
            {
                const uint64_t b0 = rotl(e3 ^ d3, 28);
                const uint64_t b1 = rotl(e9 ^ d4, 20);
                const uint64_t b2 = rotl(e10 ^ d0, 3);
                const uint64_t b3 = rotl(e16 ^ d1, 45);
                const uint64_t b4 = rotl(e22 ^ d2, 61);
                a5 = b0 ^ (~b1 & b2);
                a6 = b1 ^ (~b2 & b3);
                a7 = b2 ^ (~b3 & b4);
                a8 = b3 ^ (~b4 & b0);
                a9 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(e1 ^ d1, 1);
                const uint64_t b1 = rotl(e7 ^ d2, 6);
                const uint64_t b2 = rotl(e13 ^ d3, 25);
                const uint64_t b3 = rotl(e19 ^ d4, 8);
                const uint64_t b4 = rotl(e20 ^ d0, 18);
                a10 = b0 ^ (~b1 & b2);
                a11 = b1 ^ (~b2 & b3);
                a12 = b2 ^ (~b3 & b4);
                a13 = b3 ^ (~b4 & b0);
                a14 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(e4 ^ d4, 27);
                const uint64_t b1 = rotl(e5 ^ d0, 36);
                const uint64_t b2 = rotl(e11 ^ d1, 10);
                const uint64_t b3 = rotl(e17 ^ d2, 15);
                const uint64_t b4 = rotl(e23 ^ d3, 56);
                a15 = b0 ^ (~b1 & b2);
                a16 = b1 ^ (~b2 & b3);
                a17 = b2 ^ (~b3 & b4);
                a18 = b3 ^ (~b4 & b0);
                a19 = b4 ^ (~b0 & b1);
            }
            {
                const uint64_t b0 = rotl(e2 ^ d2, 62);
                const uint64_t b1 = rotl(e8 ^ d3, 55);
                const uint64_t b2 = rotl(e14 ^ d4, 39);
                const uint64_t b3 = rotl(e15 ^ d0, 41);
                const uint64_t b4 = rotl(e21 ^ d1, 2);
                a20 = b0 ^ (~b1 & b2);
                a21 = b1 ^ (~b2 & b3);
                a22 = b2 ^ (~b3 & b4);
                a23 = b3 ^ (~b4 & b0);
                a24 = b4 ^ (~b0 & b1);
            }
        }
    }
    lanes[0] = a0;
    lanes[1] = a1;
    lanes[2] = a2;
    lanes[3] = a3;
    lanes[4] = a4;
    lanes[5] = a5;
    lanes[6] = a6;
    lanes[7] = a7;
    lanes[8] = a8;
    lanes[9] = a9;
    lanes[10] = a10;
    lanes[11] = a11;
    lanes[12] = a12;
    lanes[13] = a13;
    lanes[14] = a14;
    lanes[15] = a15;
    lanes[16] = a16;
    lanes[17] = a17;
    lanes[18] = a18;
    lanes[19] = a19;
    lanes[20] = a20;
    lanes[21] = a21;
    lanes[22] = a22;
    lanes[23] = a23;
    lanes[24] = a24;
}

void keccakF1600Portable(uint64_t* lanes) { keccakF1600Rounds(lanes); }

#if defined(__x86_64__)
// The same code where the compiler may use and-not and non-destructive
// rotations.
__attribute__((target("bmi,bmi2"))) void keccakF1600BitManipulation(uint64_t* lanes) { keccakF1600Rounds(lanes); }
#endif

void keccakF1600(uint64_t* lanes) {
#if defined(__x86_64__)
    if (DigestDispatch::bitManipulation())
        return keccakF1600BitManipulation(lanes);
#endif
    keccakF1600Portable(lanes);
}

void absorb(uint64_t* lanes, const uint8_t* block, uint64_t rate) {
    for (uint64_t i = 0; i < rate / 8; ++i) {
        uint64_t lane;
        std::memcpy(&lane, block + 8 * i, 8);
        if constexpr (std::endian::native == std::endian::big)
            lane = __builtin_bswap64(lane);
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
