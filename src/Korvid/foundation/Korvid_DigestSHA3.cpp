/*
 * Turns message bytes into a SHA-3 digest by mixing blocks into a state of 25 lanes of 64 bits and
 * permuting that state after each one. The update method hands blocks to absorb, which XORs them
 * into the lanes and calls keccakF1600; that picks one of three builds of a single round template,
 * which differ in instructions but not in result. Reading a digest pads the leftover bytes into a
 * last block and absorbs it into a copy of the lanes, so more input can follow. The lanes, the
 * buffer and its count carry over between updates, and reset starts a new message.
 */
#include "Korvid_DigestSHA3.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>
#include <cstring>

namespace Korvid {

namespace {

// One constant per round, XORed into lane 0 only. They make the rounds differ from one another;
// without them a state of zeros would permute to itself. The order matters, since the round loop
// takes them by index in pairs.
constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

// The operations of the permutation on lanes held as plain 64-bit integers.
struct ScalarLanes {
    using Lane = uint64_t;
    static Lane load(const uint64_t* lane) { return *lane; }
    static void store(uint64_t* lane, Lane x) { *lane = x; }
    static Lane constant(uint64_t x) { return x; }
    static Lane exclusive(Lane x, Lane y) { return x ^ y; }
    static Lane parity(Lane a, Lane b, Lane c, Lane d, Lane e) { return a ^ b ^ c ^ d ^ e; }
    // Chi flips a bit of a where b is 0 and c is 1. With a = 1100, b = 1010 and c = 0110, ~b & c
    // is 0100 and the result is 1000.
    static Lane chi(Lane a, Lane b, Lane c) { return a ^ (~b & c); }
    // Valid for n from 1 to 63: with n = 0 the right shift would be by 64, which is undefined for
    // a 64-bit value. The one lane the permutation leaves unrotated is therefore written without a
    // call to rotl.
    template <int n>
    static Lane rotl(Lane x) {
        return (x << n) | (x >> (64 - n));
    }
};

#if defined(__x86_64__)
// The same on one lane per vector register, with AVX-512's three-input
// logic and rotations: a parity of five lanes in two instructions, chi in
// one, and the thirty-two registers hold the state without spilling.
#define KORVID_SHA3_VECTOR __attribute__((target("avx512f,avx512vl")))
struct VectorLanes {
    using Lane = __m128i;
    KORVID_SHA3_VECTOR static Lane load(const uint64_t* lane) {
        // Fills the low half of the register and zeroes the high half, so exactly 8 bytes are
        // read; a full 16-byte load would run past the array at lane 24.
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lane));
    }
    KORVID_SHA3_VECTOR static void store(uint64_t* lane, Lane x) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lane), x);
    }
    // The intrinsic takes a signed integer; the cast keeps the bit pattern, including constants
    // with the top bit set.
    KORVID_SHA3_VECTOR static Lane constant(uint64_t x) { return _mm_cvtsi64_si128(static_cast<long long>(x)); }
    KORVID_SHA3_VECTOR static Lane exclusive(Lane x, Lane y) { return _mm_xor_si128(x, y); }
    KORVID_SHA3_VECTOR static Lane parity(Lane a, Lane b, Lane c, Lane d, Lane e) {
        // The immediate is a truth table indexed by the bits a, b, c read as a number. 0x96 has
        // bits 1, 2, 4 and 7 set, the indexes with an odd count of ones, so it is a three-way XOR.
        // In the same way 0xD2 below sets bits 1, 4, 6 and 7: index 1 (a = 0, b = 0, c = 1) gives
        // 1 and index 5 (a = 1, b = 0, c = 1) gives 0.
        return _mm_ternarylogic_epi64(_mm_ternarylogic_epi64(a, b, c, 0x96), d, e, 0x96);
    }
    // a ^ (~b & c)
    KORVID_SHA3_VECTOR static Lane chi(Lane a, Lane b, Lane c) { return _mm_ternarylogic_epi64(a, b, c, 0xD2); }
    // The count is a template parameter because the instruction encodes it as an immediate, which
    // has to be known at compile time.
    template <int n>
    KORVID_SHA3_VECTOR static Lane rotl(Lane x) {
        return _mm_rol_epi64(x, n);
    }
};
#undef KORVID_SHA3_VECTOR
#endif

// Every lane in a variable of its own and two rounds written out, the
// first from a into e and the second back, so that the state stays in
// registers and no index is computed at run time.
template <class T>
inline __attribute__((always_inline)) void keccakF1600Rounds(uint64_t* lanes) {
    using Lane = typename T::Lane;
    // Lane x + 5 * y holds column x of row y, so a0 to a4 are row 0 and a0, a5, a10, a15, a20 are
    // column 0.
    Lane a0 = T::load(lanes + 0);
    Lane a1 = T::load(lanes + 1);
    Lane a2 = T::load(lanes + 2);
    Lane a3 = T::load(lanes + 3);
    Lane a4 = T::load(lanes + 4);
    Lane a5 = T::load(lanes + 5);
    Lane a6 = T::load(lanes + 6);
    Lane a7 = T::load(lanes + 7);
    Lane a8 = T::load(lanes + 8);
    Lane a9 = T::load(lanes + 9);
    Lane a10 = T::load(lanes + 10);
    Lane a11 = T::load(lanes + 11);
    Lane a12 = T::load(lanes + 12);
    Lane a13 = T::load(lanes + 13);
    Lane a14 = T::load(lanes + 14);
    Lane a15 = T::load(lanes + 15);
    Lane a16 = T::load(lanes + 16);
    Lane a17 = T::load(lanes + 17);
    Lane a18 = T::load(lanes + 18);
    Lane a19 = T::load(lanes + 19);
    Lane a20 = T::load(lanes + 20);
    Lane a21 = T::load(lanes + 21);
    Lane a22 = T::load(lanes + 22);
    Lane a23 = T::load(lanes + 23);
    Lane a24 = T::load(lanes + 24);
    // A second set of lanes is needed because a new row draws on lanes from five old rows. Writing
    // e1 over a1, for instance, would destroy an input that the third group below still reads. The
    // e lanes start unset and are written in the first half of the body before the second half
    // reads them.
    Lane e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15, e16, e17, e18, e19, e20, e21, e22, e23, e24;
    // Two rounds per pass, so the index pairs run from 0 and 1 to 22 and 23. An even number of
    // rounds leaves the result in the a lanes, where the stores at the end expect it.
    for (int round = 0; round < 24; round += 2) {
        {
            // Theta: the parity of the five columns, taken from the untouched lanes before any is
            // changed.
            const Lane c0 = T::parity(a0, a5, a10, a15, a20);
            const Lane c1 = T::parity(a1, a6, a11, a16, a21);
            const Lane c2 = T::parity(a2, a7, a12, a17, a22);
            const Lane c3 = T::parity(a3, a8, a13, a18, a23);
            const Lane c4 = T::parity(a4, a9, a14, a19, a24);
            // The value XORed into column x combines the parity of column x - 1 with that of
            // column x + 1 rotated by one, both modulo 5. For column 0 these are c4 and c1.
            const Lane d0 = T::exclusive(c4, T::template rotl<1>(c1));
            const Lane d1 = T::exclusive(c0, T::template rotl<1>(c2));
            const Lane d2 = T::exclusive(c1, T::template rotl<1>(c3));
            const Lane d3 = T::exclusive(c2, T::template rotl<1>(c4));
            const Lane d4 = T::exclusive(c3, T::template rotl<1>(c0));
            {
                // Theta's XOR, the rotation of rho and the move of pi happen in one step. The lane
                // at column x, row y goes to column y, row (2x + 3y) mod 5: a6 is column 1, row 1,
                // so it lands in column 1, row 0, as b1 here. The d index follows the source
                // column, not the target.
                const Lane b0 = T::exclusive(a0, d0);
                const Lane b1 = T::template rotl<44>(T::exclusive(a6, d1));
                const Lane b2 = T::template rotl<43>(T::exclusive(a12, d2));
                const Lane b3 = T::template rotl<21>(T::exclusive(a18, d3));
                const Lane b4 = T::template rotl<14>(T::exclusive(a24, d4));
                // Chi reads the b lanes, which stay unchanged, so the five results can be computed
                // in any order. The indexes wrap round the row: e3 takes b3, b4, b0.
                e0 = T::chi(b0, b1, b2);
                e1 = T::chi(b1, b2, b3);
                e2 = T::chi(b2, b3, b4);
                e3 = T::chi(b3, b4, b0);
                e4 = T::chi(b4, b0, b1);
                // Iota comes after chi and touches lane 0 only.
                e0 = T::exclusive(e0, T::constant(kRoundConstants[round]));
            }
            {
                // Row 1 of the result. As an example, a3 is column 3, row 0 and moves to column 0,
                // row 6 mod 5 = 1, which makes it b0 of this group. The rotation counts belong to
                // the source lanes, so a count and its lane have to move together.
                const Lane b0 = T::template rotl<28>(T::exclusive(a3, d3));
                const Lane b1 = T::template rotl<20>(T::exclusive(a9, d4));
                const Lane b2 = T::template rotl<3>(T::exclusive(a10, d0));
                const Lane b3 = T::template rotl<45>(T::exclusive(a16, d1));
                const Lane b4 = T::template rotl<61>(T::exclusive(a22, d2));
                e5 = T::chi(b0, b1, b2);
                e6 = T::chi(b1, b2, b3);
                e7 = T::chi(b2, b3, b4);
                e8 = T::chi(b3, b4, b0);
                e9 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<1>(T::exclusive(a1, d1));
                const Lane b1 = T::template rotl<6>(T::exclusive(a7, d2));
                const Lane b2 = T::template rotl<25>(T::exclusive(a13, d3));
                const Lane b3 = T::template rotl<8>(T::exclusive(a19, d4));
                const Lane b4 = T::template rotl<18>(T::exclusive(a20, d0));
                e10 = T::chi(b0, b1, b2);
                e11 = T::chi(b1, b2, b3);
                e12 = T::chi(b2, b3, b4);
                e13 = T::chi(b3, b4, b0);
                e14 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<27>(T::exclusive(a4, d4));
                const Lane b1 = T::template rotl<36>(T::exclusive(a5, d0));
                const Lane b2 = T::template rotl<10>(T::exclusive(a11, d1));
                const Lane b3 = T::template rotl<15>(T::exclusive(a17, d2));
                const Lane b4 = T::template rotl<56>(T::exclusive(a23, d3));
                e15 = T::chi(b0, b1, b2);
                e16 = T::chi(b1, b2, b3);
                e17 = T::chi(b2, b3, b4);
                e18 = T::chi(b3, b4, b0);
                e19 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<62>(T::exclusive(a2, d2));
                const Lane b1 = T::template rotl<55>(T::exclusive(a8, d3));
                const Lane b2 = T::template rotl<39>(T::exclusive(a14, d4));
                const Lane b3 = T::template rotl<41>(T::exclusive(a15, d0));
                const Lane b4 = T::template rotl<2>(T::exclusive(a21, d1));
                e20 = T::chi(b0, b1, b2);
                e21 = T::chi(b1, b2, b3);
                e22 = T::chi(b2, b3, b4);
                e23 = T::chi(b3, b4, b0);
                e24 = T::chi(b4, b0, b1);
            }
        }
        {
            // The second round repeats the first with a and e exchanged; a change to one half has
            // to be mirrored in the other.
            const Lane c0 = T::parity(e0, e5, e10, e15, e20);
            const Lane c1 = T::parity(e1, e6, e11, e16, e21);
            const Lane c2 = T::parity(e2, e7, e12, e17, e22);
            const Lane c3 = T::parity(e3, e8, e13, e18, e23);
            const Lane c4 = T::parity(e4, e9, e14, e19, e24);
            const Lane d0 = T::exclusive(c4, T::template rotl<1>(c1));
            const Lane d1 = T::exclusive(c0, T::template rotl<1>(c2));
            const Lane d2 = T::exclusive(c1, T::template rotl<1>(c3));
            const Lane d3 = T::exclusive(c2, T::template rotl<1>(c4));
            const Lane d4 = T::exclusive(c3, T::template rotl<1>(c0));
            {
                const Lane b0 = T::exclusive(e0, d0);
                const Lane b1 = T::template rotl<44>(T::exclusive(e6, d1));
                const Lane b2 = T::template rotl<43>(T::exclusive(e12, d2));
                const Lane b3 = T::template rotl<21>(T::exclusive(e18, d3));
                const Lane b4 = T::template rotl<14>(T::exclusive(e24, d4));
                a0 = T::chi(b0, b1, b2);
                a1 = T::chi(b1, b2, b3);
                a2 = T::chi(b2, b3, b4);
                a3 = T::chi(b3, b4, b0);
                a4 = T::chi(b4, b0, b1);
                // The odd-numbered round of the pair takes the next constant; round is at most 22,
                // so the index ends at 23.
                a0 = T::exclusive(a0, T::constant(kRoundConstants[round + 1]));
            }
            {
                const Lane b0 = T::template rotl<28>(T::exclusive(e3, d3));
                const Lane b1 = T::template rotl<20>(T::exclusive(e9, d4));
                const Lane b2 = T::template rotl<3>(T::exclusive(e10, d0));
                const Lane b3 = T::template rotl<45>(T::exclusive(e16, d1));
                const Lane b4 = T::template rotl<61>(T::exclusive(e22, d2));
                a5 = T::chi(b0, b1, b2);
                a6 = T::chi(b1, b2, b3);
                a7 = T::chi(b2, b3, b4);
                a8 = T::chi(b3, b4, b0);
                a9 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<1>(T::exclusive(e1, d1));
                const Lane b1 = T::template rotl<6>(T::exclusive(e7, d2));
                const Lane b2 = T::template rotl<25>(T::exclusive(e13, d3));
                const Lane b3 = T::template rotl<8>(T::exclusive(e19, d4));
                const Lane b4 = T::template rotl<18>(T::exclusive(e20, d0));
                a10 = T::chi(b0, b1, b2);
                a11 = T::chi(b1, b2, b3);
                a12 = T::chi(b2, b3, b4);
                a13 = T::chi(b3, b4, b0);
                a14 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<27>(T::exclusive(e4, d4));
                const Lane b1 = T::template rotl<36>(T::exclusive(e5, d0));
                const Lane b2 = T::template rotl<10>(T::exclusive(e11, d1));
                const Lane b3 = T::template rotl<15>(T::exclusive(e17, d2));
                const Lane b4 = T::template rotl<56>(T::exclusive(e23, d3));
                a15 = T::chi(b0, b1, b2);
                a16 = T::chi(b1, b2, b3);
                a17 = T::chi(b2, b3, b4);
                a18 = T::chi(b3, b4, b0);
                a19 = T::chi(b4, b0, b1);
            }
            {
                const Lane b0 = T::template rotl<62>(T::exclusive(e2, d2));
                const Lane b1 = T::template rotl<55>(T::exclusive(e8, d3));
                const Lane b2 = T::template rotl<39>(T::exclusive(e14, d4));
                const Lane b3 = T::template rotl<41>(T::exclusive(e15, d0));
                const Lane b4 = T::template rotl<2>(T::exclusive(e21, d1));
                a20 = T::chi(b0, b1, b2);
                a21 = T::chi(b1, b2, b3);
                a22 = T::chi(b2, b3, b4);
                a23 = T::chi(b3, b4, b0);
                a24 = T::chi(b4, b0, b1);
            }
        }
    }
    // The caller's array is written only here, after the last round.
    T::store(lanes + 0, a0);
    T::store(lanes + 1, a1);
    T::store(lanes + 2, a2);
    T::store(lanes + 3, a3);
    T::store(lanes + 4, a4);
    T::store(lanes + 5, a5);
    T::store(lanes + 6, a6);
    T::store(lanes + 7, a7);
    T::store(lanes + 8, a8);
    T::store(lanes + 9, a9);
    T::store(lanes + 10, a10);
    T::store(lanes + 11, a11);
    T::store(lanes + 12, a12);
    T::store(lanes + 13, a13);
    T::store(lanes + 14, a14);
    T::store(lanes + 15, a15);
    T::store(lanes + 16, a16);
    T::store(lanes + 17, a17);
    T::store(lanes + 18, a18);
    T::store(lanes + 19, a19);
    T::store(lanes + 20, a20);
    T::store(lanes + 21, a21);
    T::store(lanes + 22, a22);
    T::store(lanes + 23, a23);
    T::store(lanes + 24, a24);
}

void keccakF1600Portable(uint64_t* lanes) { keccakF1600Rounds<ScalarLanes>(lanes); }

#if defined(__x86_64__)
// The same code where the compiler may use and-not and non-destructive
// rotations.
__attribute__((target("bmi,bmi2"))) void keccakF1600BitManipulation(uint64_t* lanes) {
    // The template is always inlined, so its body is compiled under this function's target
    // attribute and may use those instructions.
    keccakF1600Rounds<ScalarLanes>(lanes);
}

// Flattened: the lane operations are inlined here, where their instructions are allowed.
__attribute__((target("avx512f,avx512vl"), flatten)) void keccakF1600Vector(uint64_t* lanes) {
    keccakF1600Rounds<VectorLanes>(lanes);
}
#endif

// Runs the permutation in place on 25 lanes. The vector build is preferred, then the
// bit-manipulation build, and the portable one is the fallback, as well as the only choice on
// other processor families. A build with a target attribute may contain instructions that fault on
// a processor lacking them, hence the test before each call.
void keccakF1600(uint64_t* lanes) {
#if defined(__x86_64__)
    if (DigestDispatch::vectorLogic())
        return keccakF1600Vector(lanes);
    if (DigestDispatch::bitManipulation())
        return keccakF1600BitManipulation(lanes);
#endif
    keccakF1600Portable(lanes);
}

// XORs one block of exactly rate bytes into the state and permutes it. The rate is a multiple of
// 8: 136 bytes fill lanes 0 to 16, while lanes 17 to 24 receive no input directly and change only
// through the permutation.
void absorb(uint64_t* lanes, const uint8_t* block, uint64_t rate) {
    for (uint64_t i = 0; i < rate / 8; ++i) {
        uint64_t lane;
        // The copy allows a block at any alignment, since callers may pass a pointer into
        // arbitrary bytes. Lanes are little-endian by definition, hence the swap on big-endian
        // machines.
        std::memcpy(&lane, block + 8 * i, 8);
        if constexpr (std::endian::native == std::endian::big)
            lane = __builtin_bswap64(lane);
        lanes[i] ^= lane;
    }
    keccakF1600(lanes);
}

// Widths other than the four supported ones, including zero and negative values, become 256, so
// the rate computed from the result is one of 144, 136, 104 or 72.
int32_t supportedWidth(int32_t width) {
    return (width == 224 || width == 384 || width == 512) ? width : 256;
}

} // namespace

// The rate is the 200-byte state less twice the digest size: width 256 gives 200 - 2 * 32 = 136,
// and width 224 gives 144, the largest, which is what maxRate allows for. The rate is computed
// from _width, not from the argument, and relies on _width being declared before _rate in the
// class.
DigestSHA3::DigestSHA3(int32_t width)
    : _width(supportedWidth(width)), _rate(200 - 2 * static_cast<uint64_t>(_width / 8)) {
    reset();
}

// Width and rate are kept, so the engine can be reused for another message of the same kind. The
// constructor depends on this call to give the lanes, the count and the buffer their first values.
void DigestSHA3::reset() {
    _lanes.fill(0);
    _buffered = 0;
    _buffer.fill(0);
}

void DigestSHA3::update(const uint8_t* data, uint64_t length) {
    // The callback receives a run of count consecutive blocks, each _rate bytes long, and absorbs
    // them in message order.
    DigestBlocks::feed(_buffer.data(), _buffered, _rate, data, length,
                       [this](const uint8_t* blocks, uint64_t count) {
                           for (uint64_t i = 0; i < count; ++i)
                               absorb(_lanes.data(), blocks + _rate * i, _rate);
                       });
}

// Pads into a block of our own and absorbs it into the caller's copy of the
// lanes, so the engine's buffer and count stay as they were.
void DigestSHA3::finish(std::array<uint64_t, 25>& lanes) const {
    // Sized for the largest rate; only the first _rate bytes are filled and used. The count has to
    // be below _rate, because at least one byte must be left for the padding.
    uint8_t block[maxRate];
    std::memcpy(block, _buffer.data(), _buffered);
    std::memset(block + _buffered, 0, _rate - _buffered);
    // 0x06 holds the SHA-3 suffix bits 01 and the first padding bit, lowest bit first; 0x80 is the
    // closing padding bit. With 135 bytes buffered at rate 136 both fall on byte 135 and give
    // 0x86, which is why they are XORed in rather than assigned. An empty message still yields one
    // full block of padding.
    block[_buffered] ^= 0x06;
    block[_rate - 1] ^= 0x80;
    absorb(lanes.data(), block, _rate);
}

// One permutation gives enough output: the longest digest is 64 bytes and the smallest rate is 72.
std::vector<uint8_t> DigestSHA3::digest() const {
    std::array<uint64_t, 25> lanes = _lanes;
    finish(lanes);
    std::vector<uint8_t> out(digestSize());
    // Bytes leave each lane lowest first, whatever the machine's byte order: byte 10 is lane 1
    // shifted right by 16. For width 224 the last four bytes come from the low half of lane 3.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(lanes[i / 8] >> (8 * (i % 8)));
    return out;
}

std::string DigestSHA3::hexDigest() const {
    std::vector<uint8_t> bytes = digest();
    return DigestBlocks::hexText(bytes.data(), bytes.size());
}

// Discards whatever was fed before. The message stays absorbed afterwards, so a later update
// without a reset continues it instead of starting afresh.
std::string DigestSHA3::hash(const uint8_t* data, uint64_t length) {
    reset();
    update(data, length);
    return hexDigest();
}

// The length comes from the string's size, so zero bytes inside it are hashed too.
std::string DigestSHA3::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
