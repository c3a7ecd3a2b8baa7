#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::BlobPackErrors {

inline const std::string domain = "BlobPackErrors";

Error noSuchRegion(const std::string& component, const std::string& name);
Error notABlobPack(const std::string& component, const std::string& reason);

} // namespace Korvid::BlobPackErrors
