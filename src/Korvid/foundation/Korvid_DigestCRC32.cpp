/*
 * Computes a CRC-32 incrementally, by table lookups on eight bytes at a time or, where the
 * processor allows it, by carry-less multiplication for the bulk of a long input. Each update
 * turns the stored value back into the running register, lets the fast path take whole 16-byte
 * pieces, and gives the rest to the tables. Both routes work on the same register, so they can be
 * mixed within one message and the result does not depend on how it was split.
 */
#include "Korvid_DigestCRC32.h"

#include "Korvid_DigestBlocks.h"
#include "Korvid_DigestDispatch.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Korvid {

namespace {

using Tables = std::array<uint32_t, 8 * 256>;

// Table 0 holds the register change for one byte, low bit first. Table k holds the same byte's
// effect after k more zero bytes, each derived from the table before it, so table 0 must be
// complete first.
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

uint32_t slicing(uint32_t c, const uint8_t* data, uint64_t length) {
    while (length >= 8) {
        // Assembling the word byte by byte gives the little-endian value on any machine and needs
        // no alignment of the data.
        c ^= static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
             static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
        // The first byte has seven more after it in this step and so uses table 7; the last has
        // none and uses table 0.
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
    return c;
}

#if defined(__x86_64__)
// Carry-less multiplication: four 16-byte lanes folded forward 64 bytes at a
// time, then into one, then reduced to the 32-bit remainder (Barrett). The
// constants are powers of x modulo the reflected polynomial.
#define KORVID_CRC_FOLD(x, k, next)                                                                              \
    _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next)

// `length` is at least 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32_t carryless(uint32_t c, const uint8_t* data, uint64_t length) {
    auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    // The running register is mixed into the first four bytes only, as the table loop does; the
    // folds carry it on from there.
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    length -= 64;
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    while (length >= 64) {
        x1 = KORVID_CRC_FOLD(x1, by64, load(data));
        x2 = KORVID_CRC_FOLD(x2, by64, load(data + 16));
        x3 = KORVID_CRC_FOLD(x3, by64, load(data + 32));
        x4 = KORVID_CRC_FOLD(x4, by64, load(data + 48));
        data += 64;
        length -= 64;
    }
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    // The lanes lie 16 bytes apart with x1 the earliest, so they must be folded in this order,
    // each fold moving x1 forward by one lane.
    x1 = KORVID_CRC_FOLD(x1, by16, x2);
    x1 = KORVID_CRC_FOLD(x1, by16, x3);
    x1 = KORVID_CRC_FOLD(x1, by16, x4);
    while (length >= 16) {
        x1 = KORVID_CRC_FOLD(x1, by16, load(data));
        data += 16;
        length -= 16;
    }
    // 128 bits to 64, then to 32.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, by16, 0x10), _mm_srli_si128(x1, 8));
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i by4 = _mm_set_epi64x(0, 0x163cd6124);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by4, 0x00));
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    // The first product estimates the quotient from the upper constant, the second multiplies it
    // back by the polynomial in the lower one. The XOR then leaves the remainder in the second
    // 32-bit word, hence the index 1 below.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}
#undef KORVID_CRC_FOLD
#endif

} // namespace

void DigestCRC32::update(const uint8_t* data, uint64_t length) {
    // Undoes the final inversion of the last update. A fresh object's 0 becomes the all-ones
    // starting register, and an update of no bytes leaves the value as it was.
    uint32_t c = ~_crc;
#if defined(__x86_64__)
    if (length >= 64 && DigestDispatch::carrylessMultiply()) {
        // Rounds down to a multiple of 16, as carryless requires: of 100 bytes, 96 are folded and
        // 4 go to the tables.
        const uint64_t folded = length & ~uint64_t{15};
        c = carryless(c, data, folded);
        data += folded;
        length -= folded;
    }
#endif
    _crc = ~slicing(c, data, length);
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
    // Drops whatever was fed before. The state is kept afterwards, so a later update extends this
    // message unless reset is called.
    reset();
    update(data, length);
    return hexDigest();
}

std::string DigestCRC32::hash(const std::string& bytes) {
    return hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace Korvid
