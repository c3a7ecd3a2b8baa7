#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::CodecErrors {

inline const std::string domain = "CodecErrors";

Error unknownCodec(const std::string& component, const std::string& name);

} // namespace Korvid::CodecErrors
