// The merge analyzer's refusal of a commit that is not a merge.
#include "Korvid_CommitMergeAnalyzerErrors.h"

namespace Korvid::CommitMergeAnalyzerErrors {

Error notAMerge(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::notAMerge,
                       "commit " + commitId.encoded() +
                           " is not a merge commit; analyzeMerge must be anchored on the merge it analyses.");
}

} // namespace Korvid::CommitMergeAnalyzerErrors
