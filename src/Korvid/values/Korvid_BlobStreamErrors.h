#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::BlobStreamErrors {

inline const std::string domain = "BlobStreamErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    streamClosed = 0,
    streamNotClosed = 1,
    missingBytes = 2,
};

Error streamClosed(const std::string& component);
Error streamNotClosed(const std::string& component);
Error missingBytes(const std::string& component, uint64_t remaining, uint64_t size);

} // namespace Korvid::BlobStreamErrors
