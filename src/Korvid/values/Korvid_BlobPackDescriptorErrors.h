#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::BlobPackDescriptorErrors {

inline const std::string domain = "BlobPackDescriptorErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    nameAlreadyRegistered = 0,
    nameTooLong = 1,
    emptyName = 2,
    countIsZero = 3,
};

Error nameAlreadyRegistered(const std::string& component, const std::string& name);
Error nameTooLong(const std::string& component, const std::string& name);
Error emptyName(const std::string& component);
Error countIsZero(const std::string& component, const std::string& name);

} // namespace Korvid::BlobPackDescriptorErrors
