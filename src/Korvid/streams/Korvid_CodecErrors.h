#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::CodecErrors {

inline const std::string domain = "CodecErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    unknownCodec = 0,
};

Error unknownCodec(const std::string& component, const std::string& name);

} // namespace Korvid::CodecErrors
