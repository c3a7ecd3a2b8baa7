#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::BlobBuilderErrors {

inline const std::string domain = "BlobBuilderErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    bytesHandedOver = 0,
    byteCountMismatch = 1,
};

Error bytesHandedOver(const std::string& component, const std::string& operation);
Error byteCountMismatch(const std::string& component, uint64_t expected, uint64_t given);

} // namespace Korvid::BlobBuilderErrors
