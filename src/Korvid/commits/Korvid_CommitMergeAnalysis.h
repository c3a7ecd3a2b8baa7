#pragma once

#include "Korvid_CommitId.h"

#include <memory>
#include <optional>
#include <vector>

namespace Korvid {

class CommitMergeConflict;
class CommitMergeDocument;

// What the merge analyzer found: the documents where one head's intent did
// not survive a merge, each with its loci. Three-way when a unique merge
// base was found, two-way (no base) otherwise. Immutable.
class CommitMergeAnalysis {
    struct Private {
        explicit Private() = default;
    };

public:
    using Documents = std::vector<std::shared_ptr<CommitMergeDocument>>;
    using Conflicts = std::vector<std::shared_ptr<CommitMergeConflict>>;

    CommitMergeAnalysis(Private, const std::optional<CommitId>& mergeCommit, const CommitId& ours,
                        const CommitId& theirs, const std::optional<CommitId>& base, Documents&& documents);

    static std::shared_ptr<CommitMergeAnalysis> make(const std::optional<CommitId>& mergeCommit, const CommitId& ours,
                                                     const CommitId& theirs, const std::optional<CommitId>& base,
                                                     Documents documents);

    // Empty for an analysis made before any merge was written.
    const std::optional<CommitId>& mergeCommit() const { return _mergeCommit; }
    const CommitId& ours() const { return _ours; }
    const CommitId& theirs() const { return _theirs; }
    const std::optional<CommitId>& base() const { return _base; }
    bool twoWay() const { return !_base.has_value(); }
    // One per document with a locus; their order carries no meaning.
    const Documents& documents() const { return _documents; }

    bool hasConflicts() const;
    // Every conflict, document after document, each in its own order.
    Conflicts conflicts() const;

private:
    const std::optional<CommitId> _mergeCommit;
    const CommitId _ours;
    const CommitId _theirs;
    const std::optional<CommitId> _base;
    const Documents _documents;
};

} // namespace Korvid
