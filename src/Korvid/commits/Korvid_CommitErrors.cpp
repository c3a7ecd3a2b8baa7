// The raisers of the commit engine's own failures: missing commits, headers, data and blobs, bad merges, commits refused for storing.
#include "Korvid_CommitErrors.h"

namespace Korvid::CommitErrors {

Error missingCommit(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::missingCommit, "Missing commit " + commitId.encoded() + ".");
}

// Carries the same code as the shorter form, so a handler that goes by the code treats both alike;
// only the text tells which commit needs the missing one.
Error missingCommit(const std::string& component, const CommitId& commitId, const CommitId& neededBy) {
    return Error::make(component, domain, Code::missingCommit,
                       "Missing commit " + commitId.encoded() + ". Commit " + neededBy.encoded() + " needs it.");
}

Error missingHeader(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::missingHeader, "Missing header for commit " + commitId.encoded() + ".");
}

// The code's value, 2, is also that of notMergeable: within this domain the number alone does not
// tell the two apart, the message does.
Error missingData(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::missingData, "Missing data for commit " + commitId.encoded() + ".");
}

// The order of the ids matters: the first is printed after "expect", the second after "got". Both
// are CommitId, so swapped arguments would compile and reverse the meaning.
Error corruptedData(const std::string& component, const CommitId& requested, const CommitId& recomputed) {
    return Error::make(component, domain, Code::corruptedData,
                       "Corrupted Commit data, expect " + requested.encoded() + ", got " + recomputed.encoded());
}

Error notMergeable(const std::string& component, const CommitId& parentCommitId, const CommitId& mergedCommitId) {
    return Error::make(component, domain, Code::notMergeable,
                       "commit " + parentCommitId.encoded() + " and " + mergedCommitId.encoded() +
                           " is not mergeable (one is the ancestor of the other).");
}

Error notAHead(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::notAHead, commitId.encoded() + " is not a head.");
}

Error missingBlob(const std::string& component, const BlobId& blobId) {
    return Error::make(component, domain, Code::missingBlob, "Missing blob " + blobId.encoded() + ".");
}

// The role goes into the sentence as it is given: "parent" yields "names ... as its parent, which
// is not stored". The code has the value of missingCommit, 0, so a handler for that value gets
// this error too.
Error missingLink(const std::string& component, const CommitId& commitId, const std::string& role,
                  const CommitId& linkedId) {
    return Error::make(component, domain, Code::missingLink,
                       "Commit " + commitId.encoded() + " names " + linkedId.encoded() + " as its " + role +
                           ", which is not stored.");
}

// std::to_string writes NaN and the infinities as words such as "nan" and "inf", so the refused
// value can be printed without a special case.
Error invalidTimestamp(const std::string& component, const CommitId& commitId, double timestamp) {
    return Error::make(component, domain, Code::invalidTimestamp,
                       "Commit " + commitId.encoded() + " has the timestamp " + std::to_string(timestamp) +
                           ", which is not a finite number.");
}

// The label stays out of the text, since copying it in would make the message invalid UTF-8 as
// well.
Error invalidLabel(const std::string& component, const CommitId& commitId) {
    return Error::make(component, domain, Code::invalidLabel,
                       "Commit " + commitId.encoded() + " has a label that is not valid UTF-8.");
}

// Takes the raw number because a refused type has no enumerator to name it; 99 is printed as "has
// the type 99".
Error invalidType(const std::string& component, const CommitId& commitId, int32_t commitType) {
    return Error::make(component, domain, Code::invalidType,
                       "Commit " + commitId.encoded() + " has the type " + std::to_string(commitType) +
                           ", which is none of Mutations, Disable, Enable and Merge.");
}

// The text states that the commit is a Mutations commit without checking it, so the caller must
// have established the type first.
Error unexpectedTarget(const std::string& component, const CommitId& commitId, const CommitId& targetCommitId) {
    return Error::make(component, domain, Code::unexpectedTarget,
                       "Commit " + commitId.encoded() + " is a Mutations commit and names " +
                           targetCommitId.encoded() + " as its target.");
}

Error definitionsMismatch(const std::string& component) {
    return Error::make(component, domain, Code::definitionsMismatch,
                       "The Definitions used by the state is not the Database Definitions.");
}

} // namespace Korvid::CommitErrors
