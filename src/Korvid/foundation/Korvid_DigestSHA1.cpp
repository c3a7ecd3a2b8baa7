#include "Korvid_DigestSHA1.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// The SHA extensions: four rounds per instruction, the schedule four words
// at a time. Group g (rounds 4g to 4g + 3) takes words w[g & 3]; from g = 4 on
// that slot is refilled from the four groups before it.
#define KORVID_SHA1_GROUP(g, f)                                                                                    \
    do {                                                                                                           \
        if ((g) >= 4)                                                                                              \
            w[(g)&3] = _mm_sha1msg2_epu32(                                                                         \
                _mm_xor_si128(_mm_sha1msg1_epu32(w[(g)&3], w[((g) + 1) & 3]), w[((g) + 2) & 3]), w[((g) + 3) & 3]); \
        const __m128i e = _mm_sha1nexte_epu32(previous, w[(g)&3]);                                                 \
        previous = abcd;                                                                                           \
        abcd = _mm_sha1rnds4_epu32(abcd, e, f);                                                                    \
    } while (false)

__attribute__((target("sha,sse4.1,ssse3"))) void transformShaInstructions(uint32_t* state, const uint8_t* data,
                                                                            uint64_t count) {
    const __m128i order = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count > 0; --count, data += 64) {
        const __m128i abcdSaved = abcd;
        const __m128i eSaved = e0;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), order);
        __m128i previous = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e0, w[0]), 0);
        KORVID_SHA1_GROUP(1, 0);
        KORVID_SHA1_GROUP(2, 0);
        KORVID_SHA1_GROUP(3, 0);
        KORVID_SHA1_GROUP(4, 0);
        KORVID_SHA1_GROUP(5, 1);
        KORVID_SHA1_GROUP(6, 1);
        KORVID_SHA1_GROUP(7, 1);
        KORVID_SHA1_GROUP(8, 1);
        KORVID_SHA1_GROUP(9, 1);
        KORVID_SHA1_GROUP(10, 2);
        KORVID_SHA1_GROUP(11, 2);
        KORVID_SHA1_GROUP(12, 2);
        KORVID_SHA1_GROUP(13, 2);
        KORVID_SHA1_GROUP(14, 2);
        KORVID_SHA1_GROUP(15, 3);
        KORVID_SHA1_GROUP(16, 3);
        KORVID_SHA1_GROUP(17, 3);
        KORVID_SHA1_GROUP(18, 3);
        KORVID_SHA1_GROUP(19, 3);
        e0 = _mm_sha1nexte_epu32(previous, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#undef KORVID_SHA1_GROUP
#endif

void transformBlocks(uint32_t* state, const uint8_t* blocks, uint64_t count) {
#if defined(__x86_64__)
    if (DigestDispatch::shaInstructions())
        return transformShaInstructions(state, blocks, count);
#endif
    for (uint64_t i = 0; i < count; ++i)
        transform(state, blocks + 64 * i);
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
                                       [this](const uint8_t* blocks, uint64_t count) {
                                           transformBlocks(_state.data(), blocks, count);
                                       });
}

void DigestSHA1::digest(uint8_t* out) const {
    std::array<uint32_t, 5> state = _state;
    DigestBlocks::finish64(_buffer.data(), _buffered, _transformed, true,
                           [&state](const uint8_t* block) { transformBlocks(state.data(), block, 1); });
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
