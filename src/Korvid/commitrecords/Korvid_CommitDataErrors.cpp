// The raisers of commit records that cannot be put in order: a commit they name is not among them.
#include "Korvid_CommitDataErrors.h"

namespace Korvid::CommitDataErrors {

Error missingCommit(const std::string& component, const CommitId& commitId, const CommitId& neededBy) {
    return Error::make(component, domain, Code::missingCommit,
                       "Missing commit " + commitId.encoded() + ". Commit " + neededBy.encoded() + " needs it.");
}

} // namespace Korvid::CommitDataErrors
