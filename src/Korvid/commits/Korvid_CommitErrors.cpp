#include "Korvid_CommitErrors.h"

namespace Korvid::CommitErrors {

Error missingCommit(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, missingCommitCode, "Missing commit " + commitId.encoded() + ".");
}

Error missingHeader(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, missingHeaderCode, "Missing header for commit " + commitId.encoded() + ".");
}

Error missingData(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, missingDataCode, "Missing data for commit " + commitId.encoded() + ".");
}

Error corruptedData(const std::string& component, const CommitId& requested, const CommitId& recomputed) {
    return Error::make(component, domain, corruptedDataCode,
                       "Corrupted Commit data, expect " + requested.encoded() + ", got " + recomputed.encoded());
}

Error notMergeable(const std::string& component, const CommitId& parentCommitId, const CommitId& mergedCommitId) {
    return Error::make(component, domain, notMergeableCode,
                       "commit " + parentCommitId.encoded() + " and " + mergedCommitId.encoded() +
                           " is not mergeable (one is the ancestor of the other).");
}

Error notAHead(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, notAHeadCode, commitId.encoded() + " is not a head.");
}

Error missingBlob(const std::string& component, const BlobId& blobId) {
    return Error::make(component, domain, missingBlobCode, "Missing blob " + blobId.encoded() + ".");
}

Error definitionsMismatch(const std::string& component) {
    return Error::make(component, domain, definitionsMismatchCode,
                       "The Definitions used by the state is not the Database Definitions.");
}

} // namespace Korvid::CommitErrors
