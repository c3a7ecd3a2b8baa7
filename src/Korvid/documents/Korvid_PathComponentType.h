#pragma once

#include <cstdint>

namespace Korvid {

// The kind of one path step. The numbers are written into streams (one byte
// each) and hashed into commit ids, so they never change. Entry and Element
// are the irregular kinds: they name a map key or a set member, which only
// `Path::patch` can replace.
enum class PathComponentType : int32_t {
    Unwrap = 0,
    Index = 1,
    Key = 2,
    Position = 3,
    Field = 4,
    Entry = 5,
    Element = 6,
};

} // namespace Korvid
