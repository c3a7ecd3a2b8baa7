#pragma once

#include "Korvid_CommitEvalAction.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitStateBlock.h"
#include "Korvid_ValueOpcodeKey.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Korvid {

class CommitDatabase;

// The steps a state at one commit replays, in a form its children can share:
// the Mutations commits newest first, as a few nodes in front of a stack of
// blocks (CommitStateBlock), so a child's steps are its own program in front
// of its parent's without copying them. A line read in one walk stays one
// block, the walk's own vector: a long history costs no node per commit,
// and its flat list is that block when nothing changed it. Once the nodes
// in front are kFrontLength, a child puts them into a block of their own,
// together with the blocks on top that are no longer than that run: each
// block is longer than the one above it, so a stack over n commits holds
// fewer than log2(n) blocks, and a commit is copied into a new block a
// logarithmic number of times.
// A state reads a document through each block's index (made by the walk
// that listed it, or on the first read of a block that children made), and
// reads the nodes in front one by one: whatever makes steps keeps those few
// and puts a longer run of actions into a block of its own.
// Over a history without Merge commits the steps also keep every Disable
// and Enable decision met on the way, so a decision appended on top is
// settled by following the decisions it changes instead of walking the
// history again; it changes flags, not the blocks.
// The flat list of actions is made once, on first use.
// Immutable once made; shared between threads and states.
class CommitStateSteps {
public:
    using EvalActions = std::vector<std::shared_ptr<CommitEvalAction>>;

    // A commit put on top of steps. The nodes hold no block: the list goes
    // on into the blocks of the steps they were put on, which those hold.
    struct Node {
        std::shared_ptr<CommitEvalAction> action;
        std::shared_ptr<const Node> next;
        // Unlinks iteratively, however long a list others made.
        ~Node();
    };

    // One action a read of a document passes, with its flag at these steps.
    struct Step {
        const CommitEvalAction* action;
        bool enabled;
    };
    using Steps = std::vector<Step>;

    // The nodes in front that a child puts into a block.
    static constexpr std::size_t kFrontLength = 32;

    // Each decision on a target, newest first, and the targets of the
    // deciding commits; `flags` holds the effective flag of every commit a
    // counting decision settled (the others count).
    struct DecisionTable {
        std::unordered_map<CommitId, std::vector<std::pair<CommitId, bool>>> byTarget;
        std::unordered_map<CommitId, CommitId> targetOf;
        std::unordered_map<CommitId, bool> flags;
    };
    // The decisions of some steps: a table shared with the steps they were
    // made from, and the changes made since in front of it. A decision put
    // on top copies those changes only, not every decision of the history;
    // once they outgrow a share of the shared table, the two are merged
    // into a new one.
    struct Decisions {
        std::shared_ptr<const DecisionTable> shared;
        DecisionTable changes;
        std::size_t changeCount = 0;

        // The commit's flag: false only when a counting decision disables it.
        bool effective(const CommitId& commitId) const;
        void setFlag(const CommitId& commitId, bool value);
        // The decisions on `target`, newest first; null when none.
        const std::vector<std::pair<CommitId, bool>>* on(const CommitId& target) const;
        void addDecision(const CommitId& target, const CommitId& decider, bool value);
        void addTarget(const CommitId& decider, const CommitId& target);
        // The target of a deciding commit, if it is one.
        const CommitId* targetOf(const CommitId& decider) const;
        // Merges the changes into a new shared table when they have grown
        // past their share.
        void compact();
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
    // The block itself when no node is in front of it, no block below it
    // and its flags stand, else made on the first call.
    const EvalActions& actions() const;

    // The reads of one document, each passing only the actions that act on
    // it, with the flags of actions(). Whether an enabled action sets the
    // document whole.
    bool hasDocument(const ValueOpcodeKey& key) const;
    // Into `steps` (cleared first): the newest enabled action that sets the
    // document whole, then every newer one whose program holds opcodes for
    // it, oldest first; nothing when no enabled action sets it.
    void replaySteps(const ValueOpcodeKey& key, Steps& steps) const;
    // Adds to `keys` each key of the attachment that an enabled action sets
    // whole.
    void addDocumentKeys(const UUId& attachmentRuntimeId, std::unordered_set<ValueOpcodeKey>& keys) const;

private:
    CommitStateSteps(std::shared_ptr<const Node> head, std::size_t frontSize,
                     std::shared_ptr<const CommitStateBlock> block, bool flagsStand, std::size_t size,
                     std::shared_ptr<const Decisions> decisions);

    // The action's flag at these steps.
    bool enabled(const CommitEvalAction& action) const;

    // Newest first; the nodes are fewer than kFrontLength when child()
    // made them.
    const std::shared_ptr<const Node> _head;
    const std::size_t _frontSize;
    // The newest block, the rest below it; null when there is none.
    const std::shared_ptr<const CommitStateBlock> _block;
    // Every action's own flag is its flag here: no decision was put on top
    // since the walk (commits put on top since are enabled, and a decision
    // of the walk names only commits below it).
    const bool _flagsStand;
    const std::size_t _size;
    // Null once a Merge commit is below.
    const std::shared_ptr<const Decisions> _decisions;
    mutable std::once_flag _made;
    mutable EvalActions _actions;
};

} // namespace Korvid
