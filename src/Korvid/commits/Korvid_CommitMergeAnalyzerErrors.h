#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The merge analyzer's own failure. The message carries no operation suffix.
namespace Korvid::CommitMergeAnalyzerErrors {

inline const std::string domain = "CommitMergeAnalyzerErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    notAMerge = 0,
};

// analyzeMerge was given a commit that is not a Merge commit.
Error notAMerge(const std::string& component, const CommitId& commitId);

} // namespace Korvid::CommitMergeAnalyzerErrors
