/*
 * Computes 64-bit hashes of raw bytes and of real numbers. The real hashes settle NaN and zero
 * themselves and pass other values' bytes to the general byte hash.
 */
#include "Korvid_ValueHash.h"

#include <cmath>
#include <cstring>

namespace Korvid {

namespace {

constexpr uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;

uint64_t shiftMix(uint64_t v) { return v ^ (v >> 47); }

// Explicit little-endian loads keep the hash the same on every host.
uint64_t loadLittleEndianInValueHash(const uint8_t* p, unsigned n) {
    uint64_t v = 0;
    // Runs from the last byte to the first, so bytes 01 02 load as 0x0201.
    for (unsigned i = n; i > 0; --i)
        v = (v << 8) | p[i - 1];
    return v;
}

} // namespace

uint64_t ValueHash::bytes(const void* data, uint64_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Rounds down to whole 8-byte words: size 13 gives 8, leaving a tail of 5 bytes.
    const uint64_t aligned = size & ~uint64_t{7};
    uint64_t h = byteHashSeed ^ (size * kMultiplier);
    for (uint64_t i = 0; i < aligned; i += 8) {
        h ^= shiftMix(loadLittleEndianInValueHash(p + i, 8) * kMultiplier) * kMultiplier;
        h *= kMultiplier;
    }
    if ((size & 7) != 0) {
        h ^= loadLittleEndianInValueHash(p + aligned, static_cast<unsigned>(size & 7));
        h *= kMultiplier;
    }
    h = shiftMix(h) * kMultiplier;
    return shiftMix(h);
}

uint64_t ValueHash::fold(const uint8_t* data, uint64_t size) {
    uint64_t h = 0;
    for (uint64_t i = 0; i < size; ++i)
        h = combine(h, data[i]);
    return h;
}

uint64_t ValueHash::ofFloat(float value) {
    if (std::isnan(value))
        return floatNaN;
    // Also true for -0.0, whose sign bit would otherwise give it a different hash from +0.0.
    if (value == 0.0f)
        return 0;
    return bytes(&value, sizeof value);
}

uint64_t ValueHash::ofDouble(double value) {
    if (std::isnan(value))
        return doubleNaN;
    if (value == 0.0)
        return 0;
    return bytes(&value, sizeof value);
}

} // namespace Korvid
