#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::Base64Errors {

inline const std::string domain = "Base64Errors";

// All three share code 0 and name no operation.
Error invalidLength(const std::string& component);
Error invalidPadding(const std::string& component);
Error invalidCharacter(const std::string& component);

} // namespace Korvid::Base64Errors
