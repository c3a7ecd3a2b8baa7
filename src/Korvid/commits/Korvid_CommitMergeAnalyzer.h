#pragma once

#include "Korvid_CommitId.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvid {

class CommitDatabase;
class CommitMergeAnalysis;
class CommitMergeResolution;
class CommitMutableState;
class CommitState;

// Conflicts of a merge, reconstructed after the fact, and the commits that
// make chosen values survive. The engine's Merge commit replays both sides
// and knows no conflict; the analyzer compares what each head meant to do
// (since their merge base) with what the merge produced, and lists the loci
// where the ours side's intent was lost. Without a unique base it falls back
// to a two-way scan: every document the two histories left different.
//
// Reconciliation copies each decreed document of the merge state, places
// the decrees at their loci and records the difference as mutations, so the
// survival commit changes only what the decrees changed. Reads only, except
// where a function writes commits; its errors are those of the database,
// the state builder, paths and values, plus "CommitMergeAnalyzerErrors".
class CommitMergeAnalyzer {
public:
    using Resolutions = std::vector<std::shared_ptr<CommitMergeResolution>>;

    CommitMergeAnalyzer() = delete;

    // The common ancestor that no other common ancestor descends from, when
    // there is exactly one; empty with none or several (criss-cross). A
    // commit is its own ancestor.
    static std::optional<CommitId> mergeBase(const std::shared_ptr<CommitDatabase>& database, const CommitId& a,
                                             const CommitId& b);
    // The loci of a stored Merge commit (ours its parent, theirs its target).
    static std::shared_ptr<CommitMergeAnalysis> analyzeMerge(const std::shared_ptr<CommitDatabase>& database,
                                                             const CommitId& mergeCommit);
    // The same against the state the merge of the two would have, before
    // one is written; the analysis names no merge commit.
    static std::shared_ptr<CommitMergeAnalysis> analyzeVirtualMerge(const std::shared_ptr<CommitDatabase>& database,
                                                                    const CommitId& ours, const CommitId& theirs);

    // The decrees applied over the merge state as pending mutations; writes
    // nothing. Documents in the order of their first decree, decrees in the
    // caller's order: a later decree overwrites an earlier one at its locus,
    // a root decree replaces the whole document, and a path decree on a
    // document the state does not hold is skipped.
    static std::shared_ptr<CommitMutableState> reconcileState(const std::shared_ptr<CommitState>& mergeState,
                                                              const Resolutions& resolutions);
    // The survival commit on `mergeCommit` (any stored commit serves), or
    // `mergeCommit` itself when the decrees change nothing.
    static CommitId reconcile(const std::shared_ptr<CommitDatabase>& database, const CommitId& mergeCommit,
                              const Resolutions& resolutions, const std::string& label);
    // Writes the Merge commit of theirs into ours, then the survival commit
    // on it: (merge, survival), both the merge when nothing survives. No
    // transaction spans the two: a failure after the first keeps it.
    static std::pair<CommitId, CommitId> materializeMerge(const std::shared_ptr<CommitDatabase>& database,
                                                          const CommitId& ours, const CommitId& theirs,
                                                          const Resolutions& resolutions, const std::string& mergeLabel,
                                                          const std::string& survivalLabel);
};

} // namespace Korvid
