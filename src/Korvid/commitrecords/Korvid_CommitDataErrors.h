#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The raisers of commit records that cannot be put in order. Each takes the
// component of the raising class and returns the Error for it to throw; no
// message carries an operation suffix.
namespace Korvid::CommitDataErrors {

inline const std::string domain = "CommitDataErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    missingCommit = 0,
};

// `neededBy` names `commitId` as its parent or target, and no record holds it.
Error missingCommit(const std::string& component, const CommitId& commitId, const CommitId& neededBy);

} // namespace Korvid::CommitDataErrors
