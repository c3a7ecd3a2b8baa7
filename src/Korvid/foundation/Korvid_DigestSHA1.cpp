#include "Korvid_DigestSHA1.h"

#include "Korvid_DigestBlocks.h"

namespace Korvid {

namespace {

constexpr uint32_t rotl(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void transform(uint32_t* state, const uint8_t* block) {
    // The schedule is kept as a rolling window of 16 words and extended as
    // the rounds need it; a precomputed 80-word array gets vectorised badly.
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | static_cast<uint32_t>(block[4 * i + 3]);
    auto word = [&w](int i) {
        if (i >= 16)
            w[i & 15] = rotl(w[(i - 3) & 15] ^ w[(i - 8) & 15] ^ w[(i - 14) & 15] ^ w[i & 15], 1);
        return w[i & 15];
    };
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Five rounds per step with the roles of the words rotated by name
    // instead of by moves; one loop per round function.
    auto rounds = [&](auto f, uint32_t k, int from) {
        for (int i = from; i < from + 20; i += 5) {
            e += rotl(a, 5) + f(b, c, d) + k + word(i);
            b = rotl(b, 30);
            d += rotl(e, 5) + f(a, b, c) + k + word(i + 1);
            a = rotl(a, 30);
            c += rotl(d, 5) + f(e, a, b) + k + word(i + 2);
            e = rotl(e, 30);
            b += rotl(c, 5) + f(d, e, a) + k + word(i + 3);
            d = rotl(d, 30);
            a += rotl(b, 5) + f(c, d, e) + k + word(i + 4);
            c = rotl(c, 30);
        }
    };
    rounds([](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }, 0x5a827999, 0);
    rounds([](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }, 0x6ed9eba1, 20);
    rounds([](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); }, 0x8f1bbcdc, 40);
    rounds([](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }, 0xca62c1d6, 60);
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
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestSHA1::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
