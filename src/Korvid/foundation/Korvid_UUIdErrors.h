#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::UUIdErrors {

inline const std::string domain = "UUIdErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    literalCreationFailed = 0,
    malformedUUId = 1,
    creationFailed = 2,
    uuidIsNilFailed = 3,
    uuidEqualFailed = 10,
    uuidCompareFailed = 11,
};

Error literalCreationFailed(const std::string& component);
Error malformedUUId(const std::string& component, const std::string& text);
Error creationFailed(const std::string& component);
Error uuidIsNilFailed(const std::string& component);
Error uuidEqualFailed(const std::string& component);
Error uuidCompareFailed(const std::string& component);

} // namespace Korvid::UUIdErrors
