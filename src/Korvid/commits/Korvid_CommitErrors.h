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

inline constexpr int64_t missingCommitCode = 0;
inline constexpr int64_t missingHeaderCode = 1;
// Shared by a missing commit's data and a pair that cannot be merged.
inline constexpr int64_t missingDataCode = 2;
inline constexpr int64_t notMergeableCode = 2;
inline constexpr int64_t corruptedDataCode = 3;
inline constexpr int64_t notAHeadCode = 11;
inline constexpr int64_t missingBlobCode = 20;
inline constexpr int64_t definitionsMismatchCode = 30;

Error missingCommit(const std::string& component, const CommitId& commitId);
Error missingHeader(const std::string& component, const CommitId& commitId);
Error missingData(const std::string& component, const CommitId& commitId);
// The stored header and data give another id than the one asked for.
Error corruptedData(const std::string& component, const CommitId& requested, const CommitId& recomputed);
// One of the two commits is an ancestor of the other (or they are one).
Error notMergeable(const std::string& component, const CommitId& parentCommitId, const CommitId& mergedCommitId);
Error notAHead(const std::string& component, const CommitId& commitId);
Error missingBlob(const std::string& component, const BlobId& blobId);
// A mutable state built on another registry object than the database's.
Error definitionsMismatch(const std::string& component);

} // namespace Korvid::CommitErrors
