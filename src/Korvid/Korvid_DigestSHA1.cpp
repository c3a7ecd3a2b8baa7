/*
 * Computes SHA-1 digests, either step by step through update or at once through hash. Input is cut
 * into 64-byte blocks that transform folds into five 32-bit words, while an incomplete block waits
 * in the buffer. Reading a digest does not change the object, so more data can be added
 * afterwards.
 */
#include "Korvid_DigestSHA1.h"

#include "Korvid_DigestBlocks.h"

namespace Korvid {

namespace {

// n must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined.
constexpr uint32_t rotl(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void transform(uint32_t* state, const uint8_t* block) {
    uint32_t w[80];
    // Reads words with the most significant byte first on every machine: 61 62 63 80 becomes
    // 0x61626380. The casts keep the shift by 24 out of signed int.
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | static_cast<uint32_t>(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        } else {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

DigestSHA1::DigestSHA1() { reset(); }

void DigestSHA1::reset() {
    _transformed = 0;
    _buffered = 0;
    _buffer.fill(0);
    _state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
}

void DigestSHA1::update(const uint8_t* data, uint64_t length) {
    _transformed += DigestBlocks::feed(_buffer.data(), _buffered, 64, data, length,
                                       [this](const uint8_t* block) { transform(_state.data(), block); });
}

// Pads and finishes on a copy of the state, leaving the running one untouched. The words go out
// high byte first, so out must have room for 20 bytes.
void DigestSHA1::digest(uint8_t* out) const {
    std::array<uint32_t, 5> state = _state;
    DigestBlocks::finish64(_buffer.data(), _buffered, _transformed, true,
                           [&state](const uint8_t* block) { transform(state.data(), block); });
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
}

std::string DigestSHA1::hexDigest() const {
    uint8_t bytes[digestSize];
    digest(bytes);
    return DigestBlocks::hexText(bytes, digestSize);
}

std::string DigestSHA1::hash(const uint8_t* data, uint64_t length) {
    // Drops data from earlier updates. Nothing is reset afterwards, so a later update would
    // continue this message.
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestSHA1::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
