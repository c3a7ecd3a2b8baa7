#pragma once

#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitId.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korvid {

class CommitDatabase;

// The steps a state at one commit replays, in a form its children can share:
// the Mutations commits as a persistent list, newest first, so a child's
// steps are its own program in front of its parent's without copying them.
// A line read in one walk stays one block, the walk's own vector, below
// the nodes its children put in front of it: a long history costs no node
// per commit, and its flat list is that block when nothing changed it.
// Over a history without Merge commits the steps also keep every Disable
// and Enable decision met on the way, so a decision appended on top is
// settled by following the decisions it changes instead of walking the
// history again. The flat list of actions is made once, on first use.
// Immutable once made; shared between threads and states.
class CommitStateSteps {
public:
    using EvalActions = std::vector<std::shared_ptr<CommitEvalAction>>;

    // A commit put on top of steps. The nodes hold no block: the list goes
    // on into the block of the steps they were put on, which those hold.
    struct Node {
        std::shared_ptr<CommitEvalAction> action;
        std::shared_ptr<const Node> next;
        // Unlinks iteratively: a history of 10^5 commits made one by one is
        // a list as long.
        ~Node();
    };

    // Each decision on a target, newest first, and the targets of the
    // deciding commits; `flags` holds the effective flag of every commit a
    // counting decision settled (the others count).
    struct Decisions {
        std::unordered_map<CommitId, std::vector<std::pair<CommitId, bool>>> byTarget;
        std::unordered_map<CommitId, CommitId> targetOf;
        std::unordered_map<CommitId, bool> flags;
    };

    // No commit: no step, no decision.
    static std::shared_ptr<const CommitStateSteps> empty();
    // Steps whose flags are final, as a full walk lists them.
    static std::shared_ptr<const CommitStateSteps> fromActions(EvalActions actions);
    // The walk down the parent line, or null when it meets a Merge commit.
    static std::shared_ptr<const CommitStateSteps> fromParentLine(CommitDatabase& database, const CommitId& commitId);
    // The steps of `commitId` from those of its parent, or null when the
    // kind of commit needs a full walk (a Merge, or a decision over a
    // history with merges).
    static std::shared_ptr<const CommitStateSteps> child(CommitDatabase& database, const CommitId& commitId,
                                                         const std::shared_ptr<const CommitStateSteps>& parent);

    // `own`, newest first and their flags final, in front of the actions of
    // `below` as they stand, sharing them: the state of a merge, whose
    // merged branch is walked before its parent line. Keeps no decisions: a
    // decision on top of a Merge needs a full walk.
    static std::shared_ptr<const CommitStateSteps> inFront(const EvalActions& own,
                                                           const std::shared_ptr<const CommitStateSteps>& below);
    // `below` with each target of `overrides` given its flag over every
    // decision `below` holds, as when decisions met before its whole line
    // settled them; null when it keeps no decisions (a Merge below).
    static std::shared_ptr<const CommitStateSteps>
    overridden(const std::shared_ptr<const CommitStateSteps>& below,
               const std::vector<std::pair<CommitId, bool>>& overrides);

    std::size_t size() const { return _size; }
    // The block itself when no node is in front of it and its flags stand,
    // else made on the first call.
    const EvalActions& actions() const;

private:
    CommitStateSteps(std::shared_ptr<const Node> head, std::shared_ptr<const EvalActions> block, bool blockFlagsStand,
                     std::size_t size, std::shared_ptr<const Decisions> decisions);

    const std::shared_ptr<const Node> _head;
    // The actions below the nodes, newest first, as one walk listed them;
    // null when there are none.
    const std::shared_ptr<const EvalActions> _block;
    // The block's flags are those the decisions give: no decision was put
    // on top since the walk.
    const bool _blockFlagsStand;
    const std::size_t _size;
    // Null once a Merge commit is below.
    const std::shared_ptr<const Decisions> _decisions;
    mutable std::once_flag _made;
    mutable EvalActions _actions;
};

} // namespace Korvid
