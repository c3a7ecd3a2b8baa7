#pragma once

#include "Korvid_Error.h"

#include <string>

// Failures of attachment function pools. None carries a context.
namespace Korvid::AttachmentFunctionErrors {

inline const std::string domain = "AttachmentFunctionErrors";

Error alreadyRegistered(const std::string& component, const std::string& name);
Error unregisteredFunction(const std::string& component, const std::string& name);

} // namespace Korvid::AttachmentFunctionErrors
