#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::Base64Errors {

inline const std::string domain = "Base64Errors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    // Every malformed text is one failure to the caller.
    invalidLength = 0,
    invalidPadding = 0,
    invalidCharacter = 0,
};

// All three share code 0 and name no operation.
Error invalidLength(const std::string& component);
Error invalidPadding(const std::string& component);
Error invalidCharacter(const std::string& component);

} // namespace Korvid::Base64Errors
