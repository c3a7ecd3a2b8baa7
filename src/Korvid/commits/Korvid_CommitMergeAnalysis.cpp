/*
 * Holds the result of a merge analysis and works out its conflict answers from the document list
 * on each call, caching nothing.
 */
#include "Korvid_CommitMergeAnalysis.h"

#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeDocument.h"

namespace Korvid {

CommitMergeAnalysis::CommitMergeAnalysis(Private, const std::optional<CommitId>& mergeCommit, const CommitId& ours,
                                         const CommitId& theirs, const std::optional<CommitId>& base,
                                         Documents&& documents)
    : _mergeCommit(mergeCommit), _ours(ours), _theirs(theirs), _base(base), _documents(std::move(documents)) {}

// The documents are taken by value and then moved, so a caller that moves its vector in pays for
// no copy of it.
std::shared_ptr<CommitMergeAnalysis> CommitMergeAnalysis::make(const std::optional<CommitId>& mergeCommit,
                                                               const CommitId& ours, const CommitId& theirs,
                                                               const std::optional<CommitId>& base,
                                                               Documents documents) {
    return std::make_shared<CommitMergeAnalysis>(Private(), mergeCommit, ours, theirs, base, std::move(documents));
}

// Stops at the first document with a conflict and builds no list, unlike conflicts(); without
// documents it is false.
bool CommitMergeAnalysis::hasConflicts() const {
    for (const auto& document : _documents)
        if (!document->conflicts().empty())
            return true;
    return false;
}

// The vector is the caller's own, but its pointers share the conflicts with the documents.
// Documents with 2, 0 and 1 conflicts give three entries, in that order.
CommitMergeAnalysis::Conflicts CommitMergeAnalysis::conflicts() const {
    Conflicts all;
    for (const auto& document : _documents)
        all.insert(all.end(), document->conflicts().begin(), document->conflicts().end());
    return all;
}

} // namespace Korvid
