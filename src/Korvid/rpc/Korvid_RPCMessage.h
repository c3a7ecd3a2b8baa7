#pragma once

#include <cstdint>
#include <string>

namespace Korvid {

// A message on the wire: an 8-byte big-endian payload length L, then L bytes.
// Nothing else: no magic, no version, no identifier.
class RPCMessage {
public:
    // The largest payload either side accepts (2^31 - 1).
    static constexpr uint64_t maximumSize = 2147483647;
    static constexpr uint64_t prefixSize = 8;

    // Returns when 1 <= size <= maximumSize; else raises emptyPayload or
    // messageTooLarge under the caller's component and operation.
    static void checkSize(const std::string& component, const std::string& operation, uint64_t size);

    // The big-endian prefix of a payload of `size` bytes, and back.
    static void writePrefix(uint8_t* prefix, uint64_t size);
    static uint64_t readPrefix(const uint8_t* prefix);
};

} // namespace Korvid
