#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::BlobStreamErrors {

inline const std::string domain = "BlobStreamErrors";

Error streamClosed(const std::string& component);
Error streamNotClosed(const std::string& component);
Error missingBytes(const std::string& component, uint64_t remaining, uint64_t size);

} // namespace Korvid::BlobStreamErrors
