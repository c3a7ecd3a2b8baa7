#pragma once

#include "Korvid_CommitId.h"

#include <memory>
#include <unordered_map>

namespace Korvid {

class CommitDatabase;
class CommitState;

// Rebuilds the state at a commit, or at the virtual merge of two commits,
// without writing anything: which Mutations commits contribute, whether each
// is enabled, and in which order. Two walks over explicit stacks: the first
// finds the edges by which a merged branch rejoins what the parent line
// already walked (its fork point), the second lists the programs, the merged
// branch's own commits before the parent line, and resolves Disable, Enable
// and disabled Merge commits (the newest enabled decision met wins).
// Errors are CommitErrors under "Korvid.CommitStateBuilder".
class CommitStateBuilder {
public:
    using EnabledByCommitId = std::unordered_map<CommitId, bool>;

    CommitStateBuilder() = delete;

    // The invalid id gives the initial state; an id not stored raises.
    // Made from the steps the database keeps of the commit or of its
    // parent when it has them, so a history's head costs the same however
    // long the history; the same state as walkedState gives.
    static std::shared_ptr<CommitState> state(const std::shared_ptr<CommitDatabase>& database,
                                              const CommitId& commitId);
    // The same from the two walks over the whole history, nothing kept.
    static std::shared_ptr<CommitState> walkedState(const std::shared_ptr<CommitDatabase>& database,
                                                    const CommitId& commitId);
    // No commit, no program, the database's definitions.
    static std::shared_ptr<CommitState> initialState(const std::shared_ptr<CommitDatabase>& database);
    // The state a Merge commit of theirs into ours would have, at no commit.
    // Refuses a pair of which one is an ancestor of the other.
    static std::shared_ptr<CommitState> mergeState(const std::shared_ptr<CommitDatabase>& database,
                                                   const CommitId& ours, const CommitId& theirs);
    // Every commit the walk reaches, of any type, with its effective flag,
    // and the targets Disable and Enable commits decided. Empty for the
    // invalid id; does not test that the commit is stored.
    static EnabledByCommitId enabledByCommitId(const std::shared_ptr<CommitDatabase>& database,
                                               const CommitId& commitId);
    static EnabledByCommitId mergeEnabledByCommitId(const std::shared_ptr<CommitDatabase>& database,
                                                    const CommitId& ours, const CommitId& theirs);
};

} // namespace Korvid
