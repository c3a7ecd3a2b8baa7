#pragma once

#include "Korvid_Error.h"

#include <string>

namespace Korvid::BlobPackErrors {

inline const std::string domain = "BlobPackErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    noSuchRegion = 0,
    notABlobPack = 1,
};

Error noSuchRegion(const std::string& component, const std::string& name);
Error notABlobPack(const std::string& component, const std::string& reason);

} // namespace Korvid::BlobPackErrors
