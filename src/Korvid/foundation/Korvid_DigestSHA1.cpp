#include "Korvid_DigestSHA1.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Korvid {

namespace {

constexpr uint32_t rotlInDigestSHA1(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void transformInDigestSHA1(uint32_t* state, const uint8_t* block) {
    // The schedule is kept as a rolling window of 16 words and extended as
    // the rounds need it; a precomputed 80-word array gets vectorised badly.
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | static_cast<uint32_t>(block[4 * i + 3]);
    auto word = [&w](int i) {
        if (i >= 16)
            w[i & 15] = rotlInDigestSHA1(w[(i - 3) & 15] ^ w[(i - 8) & 15] ^ w[(i - 14) & 15] ^ w[i & 15], 1);
        return w[i & 15];
    };
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Five rounds per step with the roles of the words rotated by name
    // instead of by moves; one loop per round function.
    auto rounds = [&](auto f, uint32_t k, int from) {
        for (int i = from; i < from + 20; i += 5) {
            e += rotlInDigestSHA1(a, 5) + f(b, c, d) + k + word(i);
            b = rotlInDigestSHA1(b, 30);
            d += rotlInDigestSHA1(e, 5) + f(a, b, c) + k + word(i + 1);
            a = rotlInDigestSHA1(a, 30);
            c += rotlInDigestSHA1(d, 5) + f(e, a, b) + k + word(i + 2);
            e = rotlInDigestSHA1(e, 30);
            b += rotlInDigestSHA1(c, 5) + f(d, e, a) + k + word(i + 3);
            d = rotlInDigestSHA1(d, 30);
            a += rotlInDigestSHA1(b, 5) + f(c, d, e) + k + word(i + 4);
            c = rotlInDigestSHA1(c, 30);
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

__attribute__((target("sha,sse4.1,ssse3"))) void transformShaInstructionsInDigestSHA1(uint32_t* state, const uint8_t* data,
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

// AVX2 and BMI2 without the SHA extensions. The message schedules of two
// blocks are computed side by side, block one in the low and block two in
// the high half of each register, four words of each at a time, and stored
// plus their constants; the rounds run in general registers, where the
// compiler can use rorx and andn. The schedule of the next pair is
// computed between the rounds of this one, so that the vector and the
// scalar work overlap instead of waiting on each other.
struct SchedulePairInDigestSHA1 {
    const uint8_t* first;
    const uint8_t* second;
    uint32_t (*words)[80];
    // x[g] holds words 4g .. 4g + 3 of both blocks.
    __m256i x[20];
};

// With AVX-512 VL (`ternary`), rotations in one instruction and exclusive
// ors of three in one, fewer instructions beside the rounds. Those
// routines are inlined where the entry below is flattened.
template <int n>
__attribute__((target("avx2,avx512f,avx512vl"))) inline __m256i rotateLeftTernary(__m256i x) {
    return _mm256_rol_epi32(x, n);
}

__attribute__((target("avx2,avx512f,avx512vl"))) inline __m256i exclusiveTernary(__m256i a, __m256i b, __m256i c) {
    return _mm256_ternarylogic_epi32(a, b, c, 0x96);
}

template <bool ternary, int n>
__attribute__((target("avx2"), always_inline)) inline __m256i rotateLeft(__m256i x) {
    if constexpr (ternary)
        return rotateLeftTernary<n>(x);
    else
        return _mm256_or_si256(_mm256_slli_epi32(x, n), _mm256_srli_epi32(x, 32 - n));
}

template <bool ternary>
__attribute__((target("avx2"), always_inline)) inline __m256i exclusive(__m256i a, __m256i b, __m256i c) {
    if constexpr (ternary)
        return exclusiveTernary(a, b, c);
    else
        return _mm256_xor_si256(_mm256_xor_si256(a, b), c);
}

// Words 4g .. 4g + 3 of both blocks, plus their constant, into the words.
template <bool ternary>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void scheduleGroupInDigestSHA1(SchedulePairInDigestSHA1& p, int g) {
    static constexpr uint32_t constants[4] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};
    __m256i* x = p.x;
    if (g < 4) {
        const __m256i order = _mm256_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL,
                                                0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
        x[g] = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p.second + 16 * g),
                                                       reinterpret_cast<const __m128i*>(p.first + 16 * g)),
                                   order);
    } else if (g < 8) {
        // Words t .. t + 3 of t = 4g from t - 3, t - 8, t - 14 and t - 16;
        // word t + 3 needs word t, mended after the rotation.
        const __m256i w3 = _mm256_srli_si256(x[g - 1], 4);
        const __m256i w14 = _mm256_alignr_epi8(x[g - 3], x[g - 4], 8);
        const __m256i sum = _mm256_xor_si256(exclusive<ternary>(x[g - 4], w14, x[g - 2]), w3);
        const __m256i mend = _mm256_slli_si256(sum, 12);
        x[g] = _mm256_xor_si256(rotateLeft<ternary, 1>(sum), rotateLeft<ternary, 2>(mend));
    } else {
        // From t = 32 on, word t is the two-bit rotation of words t - 6,
        // t - 16, t - 28 and t - 32: no word of its own group needed.
        const __m256i w6 = _mm256_alignr_epi8(x[g - 1], x[g - 2], 8);
        const __m256i sum = _mm256_xor_si256(exclusive<ternary>(w6, x[g - 4], x[g - 7]), x[g - 8]);
        x[g] = rotateLeft<ternary, 2>(sum);
    }
    const __m256i words = _mm256_add_epi32(x[g], _mm256_set1_epi32(static_cast<int>(constants[g / 5])));
    _mm_store_si128(reinterpret_cast<__m128i*>(p.words[0] + 4 * g), _mm256_castsi256_si128(words));
    _mm_store_si128(reinterpret_cast<__m128i*>(p.words[1] + 4 * g), _mm256_extracti128_si256(words, 1));
}

// Choice and majority as sums of parts with no bit in common, which leaves
// the compiler free to order the additions.
#define KORVID_SHA1_CHOICE(x, y, z) (((x) & (y)) + (~(x) & (z)))
#define KORVID_SHA1_PARITY(x, y, z) ((x) ^ (y) ^ (z))
#define KORVID_SHA1_MAJORITY(x, y, z) (((x) & (y)) + ((z) & ((x) ^ (y))))

// One round. The rotation of a arrives last, since a comes from the round
// just before: the others are added first, off the chain of dependencies.
#define KORVID_SHA1_ROUND(f, a, b, c, d, e, i) \
    do {                                       \
        e += words[(i)];                       \
        e += f(b, c, d);                       \
        e += rotlInDigestSHA1(a, 5);                       \
        b = rotlInDigestSHA1(b, 30);                       \
    } while (false)

// Five rounds of one function, the roles of the words rotated by name, then
// step `slot` of the work in between.
#define KORVID_SHA1_FIVE(f, i, slot)                 \
    do {                                             \
        KORVID_SHA1_ROUND(f, a, b, c, d, e, (i));     \
        KORVID_SHA1_ROUND(f, e, a, b, c, d, (i) + 1); \
        KORVID_SHA1_ROUND(f, d, e, a, b, c, (i) + 2); \
        KORVID_SHA1_ROUND(f, c, d, e, a, b, (i) + 3); \
        KORVID_SHA1_ROUND(f, b, c, d, e, a, (i) + 4); \
        between(slot);                               \
    } while (false)

#define KORVID_SHA1_TWENTY(f, i, slot)          \
    KORVID_SHA1_FIVE(f, (i), (slot));           \
    KORVID_SHA1_FIVE(f, (i) + 5, (slot) + 1);   \
    KORVID_SHA1_FIVE(f, (i) + 10, (slot) + 2);  \
    KORVID_SHA1_FIVE(f, (i) + 15, (slot) + 3)

// The 80 rounds of one block on its scheduled words, calling `between` with
// the slots `slot` .. `slot` + 15 on the way.
template <class Between>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void roundsScheduledInDigestSHA1(uint32_t* state,
                                                                                    const uint32_t* words,
                                                                                    int slot, Between&& between) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    KORVID_SHA1_TWENTY(KORVID_SHA1_CHOICE, 0, slot);
    KORVID_SHA1_TWENTY(KORVID_SHA1_PARITY, 20, slot + 4);
    KORVID_SHA1_TWENTY(KORVID_SHA1_MAJORITY, 40, slot + 8);
    KORVID_SHA1_TWENTY(KORVID_SHA1_PARITY, 60, slot + 12);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}
#undef KORVID_SHA1_TWENTY
#undef KORVID_SHA1_FIVE
#undef KORVID_SHA1_ROUND
#undef KORVID_SHA1_CHOICE
#undef KORVID_SHA1_PARITY
#undef KORVID_SHA1_MAJORITY

template <bool ternary>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void vectorSchedulesInDigestSHA1(uint32_t* state,
                                                                                   const uint8_t* data,
                                                                                   uint64_t count) {
    if (count == 0)
        return;
    alignas(32) uint32_t words[2][2][80];
    // A lone last block is scheduled as a pair with itself.
    const uint8_t* last = data + 64 * (count - 1);
    // Members set one by one: the vectors are all written before they are read.
    SchedulePairInDigestSHA1 next;
    next.first = data;
    next.second = count > 1 ? data + 64 : data;
    next.words = words[0];
    for (int g = 0; g < 20; ++g)
        scheduleGroupInDigestSHA1<ternary>(next, g);
    for (uint64_t pair = 0; 2 * pair < count; ++pair) {
        const uint32_t(*current)[80] = next.words;
        const bool both = 2 * pair + 1 < count;
        const uint8_t* following = data + 128 * (pair + 1);
        if (following <= last) {
            next.first = following;
            next.second = following + 64 <= last ? following + 64 : following;
            next.words = words[(pair + 1) & 1];
            const auto schedule = [&next](int slot) __attribute__((target("avx2,bmi,bmi2"), always_inline)) {
                if (slot < 20)
                    scheduleGroupInDigestSHA1<ternary>(next, slot);
            };
            roundsScheduledInDigestSHA1(state, current[0], 0, schedule);
            roundsScheduledInDigestSHA1(state, current[1], 16, schedule);
        } else {
            const auto nothing = [](int) {};
            roundsScheduledInDigestSHA1(state, current[0], 0, nothing);
            if (both)
                roundsScheduledInDigestSHA1(state, current[1], 16, nothing);
        }
    }
}

__attribute__((target("avx2,bmi,bmi2"))) void transformVectorSchedulesInDigestSHA1(uint32_t* state, const uint8_t* data,
                                                                       uint64_t count) {
    vectorSchedulesInDigestSHA1<false>(state, data, count);
}

__attribute__((target("avx2,bmi,bmi2,avx512f,avx512vl"), flatten)) void transformVectorSchedulesTernaryInDigestSHA1(
    uint32_t* state, const uint8_t* data, uint64_t count) {
    vectorSchedulesInDigestSHA1<true>(state, data, count);
}
#endif

void transformBlocksInDigestSHA1(uint32_t* state, const uint8_t* blocks, uint64_t count) {
#if defined(__x86_64__)
    if (DigestDispatch::shaInstructions())
        return transformShaInstructionsInDigestSHA1(state, blocks, count);
    if (DigestDispatch::vectorSchedules() && DigestDispatch::vectorLogic())
        return transformVectorSchedulesTernaryInDigestSHA1(state, blocks, count);
    if (DigestDispatch::vectorSchedules())
        return transformVectorSchedulesInDigestSHA1(state, blocks, count);
#endif
    for (uint64_t i = 0; i < count; ++i)
        transformInDigestSHA1(state, blocks + 64 * i);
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
                                           transformBlocksInDigestSHA1(_state.data(), blocks, count);
                                       });
}

void DigestSHA1::digest(uint8_t* out) const {
    std::array<uint32_t, 5> state = _state;
    DigestBlocks::finish64(_buffer.data(), _buffered, _transformed, true,
                           [&state](const uint8_t* block) { transformBlocksInDigestSHA1(state.data(), block, 1); });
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
