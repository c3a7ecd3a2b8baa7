#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::BlobPackDescriptorErrors {

inline const std::string domain = "BlobPackDescriptorErrors";

Error nameAlreadyRegistered(const std::string& component, const std::string& name);
Error nameTooLong(const std::string& component, const std::string& name);
Error emptyName(const std::string& component);
Error countIsZero(const std::string& component, const std::string& name);

} // namespace Korvid::BlobPackDescriptorErrors
