#include "Korvid_DigestSHA256.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Korvid {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t rotr(uint32_t x, uint32_t n) { return (x >> n) | (x << (32 - n)); }

void transformInDigestSHA256(uint32_t* state, const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | static_cast<uint32_t>(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        uint32_t ch = (e & f) ^ (~e & g);
        uint32_t t1 = h + s1 + ch + kRound[i] + w[i];
        uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = s0 + maj;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if defined(__x86_64__)
// The SHA extensions: two rounds per instruction on the state split as
// (A, B, E, F) and (C, D, G, H); the schedule four words at a time, group g
// (rounds 4g to 4g + 3) taking w[g & 3], refilled from g = 4 on.
#define KORVID_SHA256_GROUP(g)                                                                                  \
    do {                                                                                                        \
        if ((g) >= 4)                                                                                           \
            w[(g)&3] = _mm_sha256msg2_epu32(                                                                    \
                _mm_add_epi32(_mm_sha256msg1_epu32(w[(g)&3], w[((g) + 1) & 3]),                                 \
                              _mm_alignr_epi8(w[((g) + 3) & 3], w[((g) + 2) & 3], 4)),                          \
                w[((g) + 3) & 3]);                                                                              \
        __m128i words = _mm_add_epi32(w[(g)&3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * (g)))); \
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);                                                        \
        words = _mm_shuffle_epi32(words, 0x0E);                                                                 \
        abef = _mm_sha256rnds2_epu32(abef, cdgh, words);                                                        \
    } while (false)

__attribute__((target("sha,sse4.1,ssse3"))) void transformShaInstructionsInDigestSHA256(uint32_t* state, const uint8_t* data,
                                                                            uint64_t count) {
    const __m128i order = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, data += 64) {
        const __m128i abefSaved = abef;
        const __m128i cdghSaved = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), order);
        KORVID_SHA256_GROUP(0);
        KORVID_SHA256_GROUP(1);
        KORVID_SHA256_GROUP(2);
        KORVID_SHA256_GROUP(3);
        KORVID_SHA256_GROUP(4);
        KORVID_SHA256_GROUP(5);
        KORVID_SHA256_GROUP(6);
        KORVID_SHA256_GROUP(7);
        KORVID_SHA256_GROUP(8);
        KORVID_SHA256_GROUP(9);
        KORVID_SHA256_GROUP(10);
        KORVID_SHA256_GROUP(11);
        KORVID_SHA256_GROUP(12);
        KORVID_SHA256_GROUP(13);
        KORVID_SHA256_GROUP(14);
        KORVID_SHA256_GROUP(15);
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#undef KORVID_SHA256_GROUP

// AVX2 and BMI2 without the SHA extensions. The message schedules of two
// blocks are computed side by side, block one in the low and block two in
// the high half of each register, four words of each at a time, and stored
// plus their constants; the rounds run in general registers, where the
// compiler can use rorx and andn. The schedule of the next pair is
// computed between the rounds of this one, so that the vector and the
// scalar work overlap instead of waiting on each other.
struct SchedulePairInDigestSHA256 {
    const uint8_t* first;
    const uint8_t* second;
    uint32_t (*words)[64];
    // The last sixteen words of both blocks, x[g & 3] holding 4g .. 4g + 3.
    __m256i x[4];
};

// The small sigmas: rotations by r1 and r2 and a shift, exclusive-ored;
// sigma 0 is <7, 18, 3>, sigma 1 <17, 19, 10>.
template <int r1, int r2, int shift>
__attribute__((target("avx2"), always_inline)) inline __m256i smallSigmaShifts(__m256i x) {
    const __m256i first = _mm256_or_si256(_mm256_srli_epi32(x, r1), _mm256_slli_epi32(x, 32 - r1));
    const __m256i second = _mm256_or_si256(_mm256_srli_epi32(x, r2), _mm256_slli_epi32(x, 32 - r2));
    return _mm256_xor_si256(_mm256_xor_si256(first, second), _mm256_srli_epi32(x, shift));
}

// With AVX-512 VL: the rotations in one instruction each and the three
// terms in one three-input exclusive or, fewer instructions beside the
// rounds. Inlined where the entry below is flattened.
template <int r1, int r2, int shift>
__attribute__((target("avx2,avx512f,avx512vl"))) inline __m256i smallSigmaTernary(__m256i x) {
    return _mm256_ternarylogic_epi32(_mm256_ror_epi32(x, r1), _mm256_ror_epi32(x, r2), _mm256_srli_epi32(x, shift),
                                     0x96);
}

template <bool ternary, int r1, int r2, int shift>
__attribute__((target("avx2"), always_inline)) inline __m256i smallSigma(__m256i x) {
    if constexpr (ternary)
        return smallSigmaTernary<r1, r2, shift>(x);
    else
        return smallSigmaShifts<r1, r2, shift>(x);
}

// Words 4g .. 4g + 3 of both blocks, plus their constants, into the words.
template <bool ternary>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void scheduleGroupInDigestSHA256(SchedulePairInDigestSHA256& p, int g) {
    __m256i* x = p.x;
    __m256i& current = x[g & 3];
    if (g < 4) {
        const __m256i order = _mm256_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL,
                                                0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
        current = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p.second + 16 * g),
                                                          reinterpret_cast<const __m128i*>(p.first + 16 * g)),
                                      order);
    } else {
        // current holds words t - 16 .. t - 13 of t = 4g.
        const __m256i w15 = _mm256_alignr_epi8(x[(g + 1) & 3], current, 4);
        const __m256i w7 = _mm256_alignr_epi8(x[(g + 3) & 3], x[(g + 2) & 3], 4);
        const __m256i s0 = smallSigma<ternary, 7, 18, 3>(w15);
        __m256i next = _mm256_add_epi32(_mm256_add_epi32(current, s0), w7);
        // Words t and t + 1 from t - 2 and t - 1, then t + 2 and t + 3 from those.
        const __m256i w2 = _mm256_shuffle_epi32(x[(g + 3) & 3], 0xFE);
        const __m256i s1 = smallSigma<ternary, 17, 19, 10>(w2);
        next = _mm256_add_epi32(next, _mm256_blend_epi32(_mm256_setzero_si256(), s1, 0x33));
        const __m256i low = _mm256_shuffle_epi32(next, 0x40);
        const __m256i s1High = smallSigma<ternary, 17, 19, 10>(low);
        current = _mm256_add_epi32(next, _mm256_blend_epi32(_mm256_setzero_si256(), s1High, 0xCC));
    }
    const __m256i words = _mm256_add_epi32(
        current, _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * g))));
    _mm_store_si128(reinterpret_cast<__m128i*>(p.words[0] + 4 * g), _mm256_castsi256_si128(words));
    _mm_store_si128(reinterpret_cast<__m128i*>(p.words[1] + 4 * g), _mm256_extracti128_si256(words, 1));
}

// One round, the roles of the eight working variables passed by name. The
// terms are added in the order they arrive, the sigmas of the values of the
// round before last, so that each chain of dependencies stays short.
#define KORVID_SHA256_ROUND(a, b, c, d, e, f, g, h, i)  \
    do {                                                \
        h += words[i];                                  \
        h += (e & f) + (~e & g);                        \
        h += rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);    \
        d += h;                                         \
        h += ((a ^ b) & (b ^ c)) ^ b;                   \
        h += rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);    \
    } while (false)

// Eight rounds, then step `slot` of the work in between.
#define KORVID_SHA256_EIGHT(i, slot)                         \
    do {                                                     \
        KORVID_SHA256_ROUND(a, b, c, d, e, f, g, h, i);      \
        KORVID_SHA256_ROUND(h, a, b, c, d, e, f, g, i + 1);  \
        KORVID_SHA256_ROUND(g, h, a, b, c, d, e, f, i + 2);  \
        KORVID_SHA256_ROUND(f, g, h, a, b, c, d, e, i + 3);  \
        KORVID_SHA256_ROUND(e, f, g, h, a, b, c, d, i + 4);  \
        KORVID_SHA256_ROUND(d, e, f, g, h, a, b, c, i + 5);  \
        KORVID_SHA256_ROUND(c, d, e, f, g, h, a, b, i + 6);  \
        KORVID_SHA256_ROUND(b, c, d, e, f, g, h, a, i + 7);  \
        between(slot);                                       \
    } while (false)

// The 64 rounds of one block on its scheduled words, calling `between` with
// the slots 0 .. 7 on the way.
template <class Between>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void roundsScheduledInDigestSHA256(uint32_t* state,
                                                                                    const uint32_t* words,
                                                                                    Between&& between) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    KORVID_SHA256_EIGHT(0, 0);
    KORVID_SHA256_EIGHT(8, 1);
    KORVID_SHA256_EIGHT(16, 2);
    KORVID_SHA256_EIGHT(24, 3);
    KORVID_SHA256_EIGHT(32, 4);
    KORVID_SHA256_EIGHT(40, 5);
    KORVID_SHA256_EIGHT(48, 6);
    KORVID_SHA256_EIGHT(56, 7);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}
#undef KORVID_SHA256_EIGHT
#undef KORVID_SHA256_ROUND

// Runs `count` 64-byte blocks two at a time through an engine that
// schedules the words of a pair of blocks at once. `start(first, second)`
// schedules the first pair whole. `rounds(block, first, second)` runs the
// rounds of block 0 or 1 of the scheduled pair; when given the next pair
// (block 1 only, else null), it schedules that pair in between, into the
// words those rounds are done with. A lone last block is scheduled as a
// pair with itself and only its own rounds run.
template <class Start, class Rounds>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void pairwise(const uint8_t* data, uint64_t count,
                                                                           Start&& start, Rounds&& rounds) {
    start(data, count > 1 ? data + 64 : data);
    for (uint64_t done = 0; done < count; done += 2) {
        rounds(0, nullptr, nullptr);
        if (done + 1 == count)
            break;
        const uint8_t* next = data + 64 * (done + 2);
        if (done + 2 < count)
            rounds(1, next, done + 3 < count ? next + 64 : next);
        else
            rounds(1, nullptr, nullptr);
    }
}

template <bool ternary>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void vectorSchedulesInDigestSHA256(uint32_t* state,
                                                                                   const uint8_t* data,
                                                                                   uint64_t count) {
    if (count == 0)
        return;
    alignas(32) uint32_t words[2][64];
    // The vectors are all written before they are read.
    SchedulePairInDigestSHA256 pair;
    pair.words = words;
    const auto start = [&pair](const uint8_t* first, const uint8_t* second)
                           __attribute__((target("avx2,bmi,bmi2"), always_inline)) {
                               pair.first = first;
                               pair.second = second;
                               for (int g = 0; g < 16; ++g)
                                   scheduleGroupInDigestSHA256<ternary>(pair, g);
                           };
    const auto rounds = [&](int block, const uint8_t* first, const uint8_t* second)
                            __attribute__((target("avx2,bmi,bmi2"), always_inline)) {
                                if (first == nullptr)
                                    return roundsScheduledInDigestSHA256(state, words[block], [](int) {});
                                pair.first = first;
                                pair.second = second;
                                // After the eight rounds of slot s, groups 2s and 2s + 1
                                // are used: those are scheduled anew.
                                roundsScheduledInDigestSHA256(state, words[block],
                                                [&pair](int slot) __attribute__((target("avx2,bmi,bmi2"),
                                                                                 always_inline)) {
                                                    scheduleGroupInDigestSHA256<ternary>(pair, 2 * slot);
                                                    scheduleGroupInDigestSHA256<ternary>(pair, 2 * slot + 1);
                                                });
                            };
    pairwise(data, count, start, rounds);
}

__attribute__((target("avx2,bmi,bmi2"))) void transformVectorSchedulesInDigestSHA256(uint32_t* state, const uint8_t* data,
                                                                       uint64_t count) {
    vectorSchedulesInDigestSHA256<false>(state, data, count);
}

__attribute__((target("avx2,bmi,bmi2,avx512f,avx512vl"), flatten)) void transformVectorSchedulesTernaryInDigestSHA256(
    uint32_t* state, const uint8_t* data, uint64_t count) {
    vectorSchedulesInDigestSHA256<true>(state, data, count);
}
#endif

void transformBlocksInDigestSHA256(uint32_t* state, const uint8_t* blocks, uint64_t count) {
#if defined(__x86_64__)
    if (DigestDispatch::shaInstructions())
        return transformShaInstructionsInDigestSHA256(state, blocks, count);
    if (DigestDispatch::vectorSchedules() && DigestDispatch::vectorLogic())
        return transformVectorSchedulesTernaryInDigestSHA256(state, blocks, count);
    if (DigestDispatch::vectorSchedules())
        return transformVectorSchedulesInDigestSHA256(state, blocks, count);
#endif
    for (uint64_t i = 0; i < count; ++i)
        transformInDigestSHA256(state, blocks + 64 * i);
}

} // namespace

DigestSHA256::DigestSHA256() { reset(); }

void DigestSHA256::reset() {
    _transformed = 0;
    _buffered = 0;
    _buffer.fill(0);
    _state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
}

void DigestSHA256::update(const uint8_t* data, uint64_t length) {
    _transformed += DigestBlocks::feed(_buffer.data(), _buffered, 64, data, length,
                                       [this](const uint8_t* blocks, uint64_t count) {
                                           transformBlocksInDigestSHA256(_state.data(), blocks, count);
                                       });
}

void DigestSHA256::digest(uint8_t* out) const {
    std::array<uint32_t, 8> state = _state;
    DigestBlocks::finish64(_buffer.data(), _buffered, _transformed, true,
                           [&state](const uint8_t* block) { transformBlocksInDigestSHA256(state.data(), block, 1); });
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
}

std::string DigestSHA256::hexDigest() const {
    uint8_t bytes[digestSize];
    digest(bytes);
    return DigestBlocks::hexText(bytes, digestSize);
}

std::string DigestSHA256::hash(const uint8_t* data, uint64_t length) {
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestSHA256::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
