#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Korvid::StreamBinaryByteOrder {

// The binary layout is little-endian on every host: only a big-endian host
// reverses its multi-byte numbers. Known when the system is built.
inline constexpr bool hostSwaps = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Lays `value` out in `bytes` as the stream holds it.
template <class T>
inline void store(uint8_t* bytes, T value, bool swap) {
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (sizeof(T) > 1) {
        if (swap)
            std::reverse(bytes, bytes + sizeof(T));
    }
}

// Rebuilds a value from the bytes the stream holds.
template <class T>
inline T load(const uint8_t* bytes, bool swap) {
    uint8_t copy[sizeof(T)];
    std::memcpy(copy, bytes, sizeof(T));
    if constexpr (sizeof(T) > 1) {
        if (swap)
            std::reverse(copy, copy + sizeof(T));
    }
    T value;
    std::memcpy(&value, copy, sizeof(T));
    return value;
}

} // namespace Korvid::StreamBinaryByteOrder
