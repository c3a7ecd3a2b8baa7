#pragma once

#include <cstdint>

namespace Korvid {

// The hash arithmetic every value kind shares. Equal values must hash alike,
// so the real hashes map all NaNs to one constant and both zeros to 0.
class ValueHash {
public:
    static constexpr uint64_t golden = 0x9e3779b97f4a7c15ULL;
    static constexpr uint64_t byteHashSeed = 0xc70f6907ULL;
    static constexpr uint64_t floatNaN = 0x7fc00000ULL;
    static constexpr uint64_t doubleNaN = 0x7ff8000000000000ULL;

    // One fold step of a member hash into the running hash of its container.
    static constexpr uint64_t combine(uint64_t seed, uint64_t hash) {
        return seed ^ (hash + golden + (seed << 6) + (seed >> 2));
    }

    // MurmurHash64A with byteHashSeed, over bytes read little-endian.
    static uint64_t bytes(const void* data, uint64_t size);
    // The fold of combine over every byte, from 0: blobs and content ids.
    static uint64_t fold(const uint8_t* data, uint64_t size);

    static uint64_t ofFloat(float value);
    static uint64_t ofDouble(double value);
};

} // namespace Korvid
