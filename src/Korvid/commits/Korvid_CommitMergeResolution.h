#pragma once

#include <memory>

namespace Korvid {

class CommitMergeConflict;
class Value;

// A decree that a chosen value must survive at one locus of a merge; for a
// root locus the value is the whole document. The resolution keeps its own
// deep copy of the value, so the caller's later changes do not reach it.
// Only null arguments are refused here: a caller building one from outside data checks
// the value against the type at the conflict's path first. Immutable.
class CommitMergeResolution {
    struct Private {
        explicit Private() = default;
    };

public:
    CommitMergeResolution(Private, std::shared_ptr<CommitMergeConflict>&& conflict, std::shared_ptr<Value>&& chosen);

    static std::shared_ptr<CommitMergeResolution> make(std::shared_ptr<CommitMergeConflict> conflict,
                                                       const std::shared_ptr<Value>& chosen);

    const std::shared_ptr<CommitMergeConflict>& conflict() const { return _conflict; }
    // The resolution's own value: copy it before changing it.
    const std::shared_ptr<Value>& chosen() const { return _chosen; }

private:
    const std::shared_ptr<CommitMergeConflict> _conflict;
    const std::shared_ptr<Value> _chosen;
};

} // namespace Korvid
