#pragma once

#include "Korvid_CommitId.h"
#include "Korvid_CommitType.h"

#include <memory>
#include <string>

namespace Korvid {

// What a commit database knows of one commit besides its data. Immutable.
class CommitHeader {
public:
    // The parameter order is not the field order; nothing is checked.
    static std::shared_ptr<CommitHeader> make(const CommitId& commitId, const CommitId& parentCommitId,
                                              const std::string& label, CommitType commitType,
                                              const CommitId& targetCommitId, double timestamp);

    CommitHeader(const CommitId& commitId, const CommitId& parentCommitId, double timestamp, std::string label,
                 CommitType commitType, const CommitId& targetCommitId);

    const CommitId& commitId() const { return _commitId; }
    const CommitId& parentCommitId() const { return _parentCommitId; }
    // Seconds since the Unix epoch, whole milliseconds.
    double timestamp() const { return _timestamp; }
    const std::string& label() const { return _label; }
    CommitType commitType() const { return _commitType; }
    const CommitId& targetCommitId() const { return _targetCommitId; }

private:
    CommitId _commitId;
    CommitId _parentCommitId;
    double _timestamp;
    std::string _label;
    CommitType _commitType;
    CommitId _targetCommitId;
};

} // namespace Korvid
