#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_Error.h"

#include <cstdint>
#include <string>

// The raisers of the commit engine's own failures. Each takes the component
// of the raising class and returns the Error for it to throw; no message
// carries an operation suffix.
namespace Korvid::CommitErrors {

inline const std::string domain = "CommitErrors";

// The codes of the raisers, one name each. Peers and stored errors depend on
// the values: they never change.
enum class Code : int {
    missingCommit = 0,
    // A commit refused for naming a commit not stored: a missing commit too.
    missingLink = 0,
    missingHeader = 1,
    // A commit's missing data and a pair that cannot be merged share one
    // value: peers already depend on it.
    missingData = 2,
    notMergeable = 2,
    corruptedData = 3,
    notAHead = 11,
    missingBlob = 20,
    definitionsMismatch = 30,
    invalidTimestamp = 40,
    invalidLabel = 41,
    invalidType = 42,
    unexpectedTarget = 43,
};

Error missingCommit(const std::string& component, const CommitId& commitId);
// The same, met on a walk of the history: `neededBy` names `commitId` as its
// parent or target.
Error missingCommit(const std::string& component, const CommitId& commitId, const CommitId& neededBy);
Error missingHeader(const std::string& component, const CommitId& commitId);
Error missingData(const std::string& component, const CommitId& commitId);
// The stored header and data give another id than the one asked for.
Error corruptedData(const std::string& component, const CommitId& requested, const CommitId& recomputed);
// One of the two commits is an ancestor of the other (or they are one).
Error notMergeable(const std::string& component, const CommitId& parentCommitId, const CommitId& mergedCommitId);
Error notAHead(const std::string& component, const CommitId& commitId);
Error missingBlob(const std::string& component, const BlobId& blobId);
// A commit offered for storing names `linkedId` as its `role` ("parent" or
// "target"), and no such commit is stored.
Error missingLink(const std::string& component, const CommitId& commitId, const std::string& role,
                  const CommitId& linkedId);
// A commit offered for storing whose timestamp is NaN or infinite.
Error invalidTimestamp(const std::string& component, const CommitId& commitId, double timestamp);
// A commit offered for storing, or read for Python, whose label is not UTF-8.
Error invalidLabel(const std::string& component, const CommitId& commitId);
// A commit offered for storing whose type is none of the four.
Error invalidType(const std::string& component, const CommitId& commitId, int32_t commitType);
// A Mutations commit offered for storing that names a target.
Error unexpectedTarget(const std::string& component, const CommitId& commitId, const CommitId& targetCommitId);
// A mutable state built on another registry object than the database's.
Error definitionsMismatch(const std::string& component);

} // namespace Korvid::CommitErrors
