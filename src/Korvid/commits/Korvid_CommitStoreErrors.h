#pragma once

#include "Korvid_Error.h"

#include <string>

// The raisers of a commit store asked to work without a database or a state.
namespace Korvid::CommitStoreErrors {

inline const std::string domain = "CommitStoreErrors";

Error noDatabase(const std::string& component, const std::string& operation);
Error noState(const std::string& component, const std::string& operation);

} // namespace Korvid::CommitStoreErrors
