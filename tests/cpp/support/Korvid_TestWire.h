#pragma once

// The token-binary layout spelled by hand, as hex text, so that tests check
// what the runtime's encoders write against the layout itself: one token
// byte, then the value little-endian; texts and blobs with an 8-byte length.

#include "Korvid_Blob.h"
#include "Korvid_TestSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvidTest::wire {

// `size` bytes of `value`, least significant first.
inline std::string littleEndian(uint64_t value, int size) {
    Korvid::Blob bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return hexOf(bytes);
}

inline std::string boolean(bool value) { return value ? "0001" : "0000"; }
inline std::string u8(uint8_t value) { return "01" + littleEndian(value, 1); }
inline std::string i32(int32_t value) { return "07" + littleEndian(static_cast<uint32_t>(value), 4); }
inline std::string u64(uint64_t value) { return "04" + littleEndian(value, 8); }
inline std::string i64(int64_t value) { return "08" + littleEndian(static_cast<uint64_t>(value), 8); }
inline std::string real(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return "0a" + littleEndian(bits, 8);
}
// The 36-character text without its hyphens: the bytes in text order.
inline std::string uuid(const std::string& text) {
    std::string hex;
    for (char c : text)
        if (c != '-')
            hex += c;
    return "0d" + hex;
}
inline std::string blobId(const std::string& hex) { return "0b" + hex; }
inline std::string commitId(const std::string& hex) { return "0c" + hex; }
inline std::string text(const std::string& value) {
    return "0e" + littleEndian(value.size(), 8) + hexOf(Korvid::Blob(value.begin(), value.end()));
}
inline std::string blob(const Korvid::Blob& value) { return "0f" + littleEndian(value.size(), 8) + hexOf(value); }

inline Korvid::Blob bytesOfHex(const std::string& hex) {
    Korvid::Blob bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace KorvidTest::wire
