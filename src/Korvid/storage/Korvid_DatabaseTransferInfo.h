#pragma once

#include <cstdint>

namespace Korvid {

// What a copy or a conversion of a database moved.
struct DatabaseTransferInfo {
    uint64_t documents = 0;
    uint64_t blobs = 0;
};

} // namespace Korvid
