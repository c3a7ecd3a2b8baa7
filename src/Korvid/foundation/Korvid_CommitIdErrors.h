#pragma once

#include "Korvid_Error.h"

#include <cstdint>
#include <string>

namespace Korvid::CommitIdErrors {

inline const std::string domain = "CommitIdErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unexpectedSize = 0,
    notAHexDigit = 1,
};

Error unexpectedSize(const std::string& component, const std::string& text, uint64_t expectedSize);
Error notAHexDigit(const std::string& component, const std::string& text, uint64_t index);

} // namespace Korvid::CommitIdErrors
