/*
 * Computes MD5 digests, either incrementally or in one call. Input given to update passes through
 * DigestBlocks::feed, which hands runs of 64-byte blocks to a transform that folds them into the
 * four-word _state. The transform has one body, transformRounds, compiled for the baseline target
 * and, on x86-64, also for BMI, with the choice made at run time. digest completes the message on
 * a copy of the state, so it can be called between updates. An object must be reset before an
 * unrelated message, which the hash methods do themselves.
 */
#include "Korvid_DigestMD5.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#include <bit>
#include <cstring>

namespace Korvid {

namespace {

// n must lie in 1 to 31, since n = 0 would shift right by 32, which is undefined. The steps below
// pass constants from 4 to 23. For example, 0x80000001 rotated by 4 gives 0x10 | 0x8 = 0x18.
constexpr uint32_t rotlInDigestMD5(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Each step written out with the roles of the four words rotated by name;
// the message word and the constant are added off the critical path.
#define KORVID_MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// G is ((x) & (z)) + ((y) & ~(z)); the half without x (the word just made)
// is added first, off the critical path.
#define KORVID_MD5_STEP_G(a, b, c, d, added, s)                                                                    \
    do {                                                                                                           \
        a += (added) + ((c) & ~(d));                                                                               \
        a += (b) & (d);                                                                                            \
        a = rotlInDigestMD5(a, s) + b;                                                                                        \
    } while (false)
#define KORVID_MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define KORVID_MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// The name f is pasted onto KORVID_MD5_ to select the round function. Argument a is assigned
// twice, so it must be a plain variable. Sums wrap modulo 2^32, as MD5 requires.
#define KORVID_MD5_STEP(f, a, b, c, d, added, s)                                                                    \
    do {                                                                                                           \
        a += (added) + KORVID_MD5_##f(b, c, d);                                                                    \
        a = rotlInDigestMD5(a, s) + b;                                                                                        \
    } while (false)

// Blocks one after the other with the state in registers throughout.
inline __attribute__((always_inline)) void transformRounds(uint32_t* state, const uint8_t* blocks, uint64_t count) {
    // With count 0 the loop is skipped and the same four words are stored back.
    uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
    for (const uint8_t* block = blocks; count != 0; --count, block += 64) {
        uint32_t m[16];
        // Copying avoids misaligned reads, as blocks may point anywhere into the caller's data.
        std::memcpy(m, block, 64);
        // MD5 reads its words little-endian: bytes 01 02 03 04 must become 0x04030201. A
        // big-endian load gives 0x01020304, hence the swap.
        if constexpr (std::endian::native == std::endian::big)
            for (uint32_t& word : m)
                word = __builtin_bswap32(word);
        // a0 to d0 keep the state from before this block, which is needed again for the additions
        // after the last step.
        uint32_t a = a0, b = b0, c = c0, d = d0;
        // Round one takes the message words in order. Each step overwrites only its first
        // argument, so after four steps every word has been renewed once and the names line up
        // again without moves.
        KORVID_MD5_STEP(F, a, b, c, d, m[0] + 0xd76aa478u, 7);
        KORVID_MD5_STEP(F, d, a, b, c, m[1] + 0xe8c7b756u, 12);
        KORVID_MD5_STEP(F, c, d, a, b, m[2] + 0x242070dbu, 17);
        KORVID_MD5_STEP(F, b, c, d, a, m[3] + 0xc1bdceeeu, 22);
        KORVID_MD5_STEP(F, a, b, c, d, m[4] + 0xf57c0fafu, 7);
        KORVID_MD5_STEP(F, d, a, b, c, m[5] + 0x4787c62au, 12);
        KORVID_MD5_STEP(F, c, d, a, b, m[6] + 0xa8304613u, 17);
        KORVID_MD5_STEP(F, b, c, d, a, m[7] + 0xfd469501u, 22);
        KORVID_MD5_STEP(F, a, b, c, d, m[8] + 0x698098d8u, 7);
        KORVID_MD5_STEP(F, d, a, b, c, m[9] + 0x8b44f7afu, 12);
        KORVID_MD5_STEP(F, c, d, a, b, m[10] + 0xffff5bb1u, 17);
        KORVID_MD5_STEP(F, b, c, d, a, m[11] + 0x895cd7beu, 22);
        KORVID_MD5_STEP(F, a, b, c, d, m[12] + 0x6b901122u, 7);
        KORVID_MD5_STEP(F, d, a, b, c, m[13] + 0xfd987193u, 12);
        KORVID_MD5_STEP(F, c, d, a, b, m[14] + 0xa679438eu, 17);
        KORVID_MD5_STEP(F, b, c, d, a, m[15] + 0x49b40821u, 22);
        // Round two takes word (5i + 1) mod 16 at its step i: 1, 6, 11, 0 and so on. The two
        // halves of G never share a set bit, because d selects between them, so adding them equals
        // or-ing them.
        KORVID_MD5_STEP_G(a, b, c, d, m[1] + 0xf61e2562u, 5);
        KORVID_MD5_STEP_G(d, a, b, c, m[6] + 0xc040b340u, 9);
        KORVID_MD5_STEP_G(c, d, a, b, m[11] + 0x265e5a51u, 14);
        KORVID_MD5_STEP_G(b, c, d, a, m[0] + 0xe9b6c7aau, 20);
        KORVID_MD5_STEP_G(a, b, c, d, m[5] + 0xd62f105du, 5);
        KORVID_MD5_STEP_G(d, a, b, c, m[10] + 0x02441453u, 9);
        KORVID_MD5_STEP_G(c, d, a, b, m[15] + 0xd8a1e681u, 14);
        KORVID_MD5_STEP_G(b, c, d, a, m[4] + 0xe7d3fbc8u, 20);
        KORVID_MD5_STEP_G(a, b, c, d, m[9] + 0x21e1cde6u, 5);
        KORVID_MD5_STEP_G(d, a, b, c, m[14] + 0xc33707d6u, 9);
        KORVID_MD5_STEP_G(c, d, a, b, m[3] + 0xf4d50d87u, 14);
        KORVID_MD5_STEP_G(b, c, d, a, m[8] + 0x455a14edu, 20);
        KORVID_MD5_STEP_G(a, b, c, d, m[13] + 0xa9e3e905u, 5);
        KORVID_MD5_STEP_G(d, a, b, c, m[2] + 0xfcefa3f8u, 9);
        KORVID_MD5_STEP_G(c, d, a, b, m[7] + 0x676f02d9u, 14);
        KORVID_MD5_STEP_G(b, c, d, a, m[12] + 0x8d2a4c8au, 20);
        // Round three takes word (3i + 5) mod 16: 5, 8, 11, 14, 1 and so on.
        KORVID_MD5_STEP(H, a, b, c, d, m[5] + 0xfffa3942u, 4);
        KORVID_MD5_STEP(H, d, a, b, c, m[8] + 0x8771f681u, 11);
        KORVID_MD5_STEP(H, c, d, a, b, m[11] + 0x6d9d6122u, 16);
        KORVID_MD5_STEP(H, b, c, d, a, m[14] + 0xfde5380cu, 23);
        KORVID_MD5_STEP(H, a, b, c, d, m[1] + 0xa4beea44u, 4);
        KORVID_MD5_STEP(H, d, a, b, c, m[4] + 0x4bdecfa9u, 11);
        KORVID_MD5_STEP(H, c, d, a, b, m[7] + 0xf6bb4b60u, 16);
        KORVID_MD5_STEP(H, b, c, d, a, m[10] + 0xbebfbc70u, 23);
        KORVID_MD5_STEP(H, a, b, c, d, m[13] + 0x289b7ec6u, 4);
        KORVID_MD5_STEP(H, d, a, b, c, m[0] + 0xeaa127fau, 11);
        KORVID_MD5_STEP(H, c, d, a, b, m[3] + 0xd4ef3085u, 16);
        KORVID_MD5_STEP(H, b, c, d, a, m[6] + 0x04881d05u, 23);
        KORVID_MD5_STEP(H, a, b, c, d, m[9] + 0xd9d4d039u, 4);
        KORVID_MD5_STEP(H, d, a, b, c, m[12] + 0xe6db99e5u, 11);
        KORVID_MD5_STEP(H, c, d, a, b, m[15] + 0x1fa27cf8u, 16);
        KORVID_MD5_STEP(H, b, c, d, a, m[2] + 0xc4ac5665u, 23);
        // Round four takes word 7i mod 16: 0, 7, 14, 5, 12 and so on.
        KORVID_MD5_STEP(I, a, b, c, d, m[0] + 0xf4292244u, 6);
        KORVID_MD5_STEP(I, d, a, b, c, m[7] + 0x432aff97u, 10);
        KORVID_MD5_STEP(I, c, d, a, b, m[14] + 0xab9423a7u, 15);
        KORVID_MD5_STEP(I, b, c, d, a, m[5] + 0xfc93a039u, 21);
        KORVID_MD5_STEP(I, a, b, c, d, m[12] + 0x655b59c3u, 6);
        KORVID_MD5_STEP(I, d, a, b, c, m[3] + 0x8f0ccc92u, 10);
        KORVID_MD5_STEP(I, c, d, a, b, m[10] + 0xffeff47du, 15);
        KORVID_MD5_STEP(I, b, c, d, a, m[1] + 0x85845dd1u, 21);
        KORVID_MD5_STEP(I, a, b, c, d, m[8] + 0x6fa87e4fu, 6);
        KORVID_MD5_STEP(I, d, a, b, c, m[15] + 0xfe2ce6e0u, 10);
        KORVID_MD5_STEP(I, c, d, a, b, m[6] + 0xa3014314u, 15);
        KORVID_MD5_STEP(I, b, c, d, a, m[13] + 0x4e0811a1u, 21);
        KORVID_MD5_STEP(I, a, b, c, d, m[4] + 0xf7537e82u, 6);
        KORVID_MD5_STEP(I, d, a, b, c, m[11] + 0xbd3af235u, 10);
        KORVID_MD5_STEP(I, c, d, a, b, m[2] + 0x2ad7d2bbu, 15);
        KORVID_MD5_STEP(I, b, c, d, a, m[9] + 0xeb86d391u, 21);
        // Adding the block's input state keeps the steps from being simply run backwards. The sums
        // are the input state of the next block, so blocks must be processed in order.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    state[0] = a0;
    state[1] = b0;
    state[2] = c0;
    state[3] = d0;
}

void transformPortable(uint32_t* state, const uint8_t* blocks, uint64_t count) {
    transformRounds(state, blocks, count);
}

#if defined(__x86_64__)
// The same code where the compiler may use and-not and non-destructive
// rotations.
__attribute__((target("bmi,bmi2"))) void transformBitManipulation(uint32_t* state, const uint8_t* blocks,
                                                                   uint64_t count) {
    // Forced inlining compiles the shared body under this function's target; a separately called
    // copy would keep the baseline instruction set.
    transformRounds(state, blocks, count);
}
#endif

// Both paths give the same state. The check must come first, since a processor lacking BMI would
// fault on the other path's instructions.
void transformInDigestMD5(uint32_t* state, const uint8_t* blocks, uint64_t count) {
#if defined(__x86_64__)
    if (DigestDispatch::bitManipulation())
        return transformBitManipulation(state, blocks, count);
#endif
    transformPortable(state, blocks, count);
}

#undef KORVID_MD5_STEP_G
#undef KORVID_MD5_STEP
#undef KORVID_MD5_I
#undef KORVID_MD5_H
#undef KORVID_MD5_F

} // namespace

DigestMD5::DigestMD5() { reset(); }

void DigestMD5::reset() {
    _transformed = 0;
    _buffered = 0;
    _buffer.fill(0);
    // The standard MD5 starting values, in the order a, b, c, d that transformRounds loads.
    _state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

// May be called repeatedly; the pieces form one message. The total kept in _transformed is later
// needed by digest to finish the message.
void DigestMD5::update(const uint8_t* data, uint64_t length) {
    _transformed += DigestBlocks::feed(_buffer.data(), _buffered, 64, data, length,
                                       [this](const uint8_t* blocks, uint64_t count) {
                                           transformInDigestMD5(_state.data(), blocks, count);
                                       });
}

// Writes 16 bytes to out. Finishing alters only the local state, leaving the object ready for more
// input.
void DigestMD5::digest(uint8_t* out) const {
    std::array<uint32_t, 4> state = _state;
    DigestBlocks::finish64(_buffer.data(), _buffered, _transformed, false,
                           [&state](const uint8_t* block) { transformInDigestMD5(state.data(), block, 1); });
    // Emits each word lowest byte first whatever the host's byte order: 0x67452301 becomes 01 23
    // 45 67.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<uint8_t>(state[i] >> (8 * j));
}

std::string DigestMD5::hexDigest() const {
    uint8_t bytes[digestSize];
    digest(bytes);
    return DigestBlocks::hexText(bytes, digestSize);
}

// Drops anything fed earlier. The data stays absorbed afterwards, so a following update would
// extend this message unless reset is called.
std::string DigestMD5::hash(const uint8_t* data, uint64_t length) {
    reset();
    update(data, length);
    return hexDigest();
}

// Passes the explicit size, so zero bytes inside the string are hashed too.
std::string DigestMD5::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
