#pragma once

#include <cstdint>

namespace Korvid {

// The kind of a document node: what the value at its place is, with the map
// entry as a kind of its own. Display names come from
// StringHelper::documentNodeTypeName.
enum class DocumentNodeType : int32_t {
    Primitive = 0,
    Vec = 1,
    Mat = 2,
    Tuple = 3,
    Optional = 4,
    Vector = 5,
    Set = 6,
    Map = 7,
    MapEntry = 8,
    XArray = 9,
    Any = 10,
    Variant = 11,
    Enumeration = 12,
    Structure = 13,
    Key = 14,
};

} // namespace Korvid
