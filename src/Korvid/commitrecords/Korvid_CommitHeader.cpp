/*
 * Builds a header by passing the factory's arguments to the constructor, which copies the ids and
 * moves its own copy of the label.
 */
#include "Korvid_CommitHeader.h"

namespace Korvid {

std::shared_ptr<CommitHeader> CommitHeader::make(const CommitId& commitId, const CommitId& parentCommitId,
                                                 const std::string& label, CommitType commitType,
                                                 const CommitId& targetCommitId, double timestamp) {
    // The timestamp moves from last place to third here; swapping ids would still compile, as all
    // three have one type.
    return std::make_shared<CommitHeader>(commitId, parentCommitId, timestamp, label, commitType, targetCommitId);
}

CommitHeader::CommitHeader(const CommitId& commitId, const CommitId& parentCommitId, double timestamp,
                           std::string label, CommitType commitType, const CommitId& targetCommitId)
    : _commitId(commitId), _parentCommitId(parentCommitId), _timestamp(timestamp), _label(std::move(label)),
      _commitType(commitType), _targetCommitId(targetCommitId) {}

} // namespace Korvid
