#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::BlobLayoutErrors {

inline const std::string domain = "BlobLayoutErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    sizeNotMultipleOfElement = 0,
    componentSpecifierMissing = 1,
    unknownDataType = 2,
    componentsOutOfRange = 3,
};

Error sizeNotMultipleOfElement(const std::string& component, uint64_t blobSize, uint64_t elementSize);
Error componentSpecifierMissing(const std::string& component, const std::string& text);
Error unknownDataType(const std::string& component, const std::string& dataTypeText);
Error componentsOutOfRange(const std::string& component);

} // namespace Korvid::BlobLayoutErrors
