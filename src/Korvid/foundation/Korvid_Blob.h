#pragma once

#include <cstdint>
#include <vector>

namespace Korvid {

// The byte vector of the whole system.
using Blob = std::vector<uint8_t>;

} // namespace Korvid
