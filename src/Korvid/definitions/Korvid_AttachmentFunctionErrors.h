#pragma once

#include "Korvid_Error.h"

#include <string>

// Failures of attachment function pools. None carries a context.
namespace Korvid::AttachmentFunctionErrors {

inline const std::string domain = "AttachmentFunctionErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    alreadyRegistered = 0,
    unregisteredFunction = 1,
};

Error alreadyRegistered(const std::string& component, const std::string& name);
Error unregisteredFunction(const std::string& component, const std::string& name);

} // namespace Korvid::AttachmentFunctionErrors
