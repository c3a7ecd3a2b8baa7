#pragma once

#include <cstdint>

namespace Korvid {

// The kind of a type. The values are written into type streams and hashed
// into runtime ids, so they never change.
enum class TypeCode : uint8_t {
    Void = 0,
    Bool = 1,
    UInt8 = 2,
    UInt16 = 3,
    UInt32 = 4,
    UInt64 = 5,
    Int8 = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    Float = 10,
    Double = 11,
    BlobId = 12,
    CommitId = 13,
    UUId = 14,
    String = 15,
    Blob = 16,
    Vec = 17,
    Mat = 18,
    Tuple = 19,
    Optional = 20,
    Vector = 21,
    Set = 22,
    Map = 23,
    XArray = 24,
    Any = 25,
    Variant = 26,
    Enumeration = 27,
    Structure = 28,
    Key = 29,
    Concept = 30,
    Club = 31,
    AnyConcept = 32,
};

} // namespace Korvid
