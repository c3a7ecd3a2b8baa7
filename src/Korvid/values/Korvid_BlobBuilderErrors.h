#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::BlobBuilderErrors {

inline const std::string domain = "BlobBuilderErrors";

Error bytesHandedOver(const std::string& component, const std::string& operation);
Error byteCountMismatch(const std::string& component, uint64_t expected, uint64_t given);
// The bytes asked for overflow 64 bits or cannot be allocated.
Error sizeTooLarge(const std::string& component, const std::string& operation);

} // namespace Korvid::BlobBuilderErrors
