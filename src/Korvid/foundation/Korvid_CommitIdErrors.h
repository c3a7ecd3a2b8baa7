#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::CommitIdErrors {

inline const std::string domain = "CommitIdErrors";

Error unexpectedSize(const std::string& component, const std::string& text, uint64_t expectedSize);
Error notAHexDigit(const std::string& component, const std::string& text, uint64_t index);

} // namespace Korvid::CommitIdErrors
