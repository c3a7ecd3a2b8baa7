#pragma once

#include <cstdint>

namespace Korvid {

// The one-byte kind written before every value of the token-binary layout:
// 0 to 15 are the type codes of the single-value kinds minus one, 16 opens a
// numeric array; 17 to 255 are no tokens.
enum class StreamToken : uint8_t {
    Bool = 0,
    UInt8 = 1,
    UInt16 = 2,
    UInt32 = 3,
    UInt64 = 4,
    Int8 = 5,
    Int16 = 6,
    Int32 = 7,
    Int64 = 8,
    Float = 9,
    Double = 10,
    BlobId = 11,
    CommitId = 12,
    UUId = 13,
    String = 14,
    Blob = 15,
    Array = 16,
};

} // namespace Korvid
