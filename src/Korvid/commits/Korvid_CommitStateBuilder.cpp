// Rebuilds the state at a commit, or at the virtual merge of two, without writing anything.
#include "Korvid_CommitStateBuilder.h"

#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitErrors.h"
#include "Korvid_CommitIdSet.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateSteps.h"
#include "Korvid_WaitCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kCommitStateBuilderComponent = "Korvid.CommitStateBuilder";

using Edge = std::pair<CommitId, CommitId>;
using CutEdges = std::set<Edge>;
using Work = std::vector<std::pair<CommitId, bool>>;

// The first walk, parent line first: an edge to a commit walked already is
// cut. A commit is marked when taken from the stack, so one pushed twice is
// processed twice. Each commit goes with the one that named it (none for the
// starts); the second walk meets only commits this one loaded. Every Merge
// it meets must join two diverged commits, which is asked once all of them
// are loaded.
CutEdges cutEdges(CommitDatabase& database, const std::vector<CommitId>& starts) {
    CutEdges cut;
    CommitIdSet visited;
    visited.insert(CommitId::Invalid());
    std::vector<std::pair<CommitId, CommitId>> stack;
    std::vector<CommitId> merges;
    for (const CommitId& start : starts)
        stack.emplace_back(start, CommitId::Invalid());
    while (!stack.empty()) {
        const auto [current, neededBy] = stack.back();
        stack.pop_back();
        WaitCheck::count(kCommitStateBuilderComponent, "walk");
        visited.insert(current);
        const std::size_t mark = stack.size();
        const CommitDatabase::Links& links = database.links(current, neededBy);
        if (links.commitType == CommitType::Merge)
            merges.push_back(current);
        CommitDatabase::forEachParent(links, [&](const CommitId& next, CommitDatabase::Step) {
            if (visited.contains(next))
                cut.emplace(current, next);
            else
                stack.emplace_back(next, current);
        });
        // The parent goes on top.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    }
    for (const CommitId& merge : merges)
        database.checkMerge(kCommitStateBuilderComponent, merge);
    return cut;
}

bool isCut(const CutEdges& cut, const CommitId& from, const CommitId& to) { return cut.count(Edge(from, to)) != 0; }

// The second walk, merged branch first. The parent receives the flag its
// child received; a merge hands its own effective flag to its target. The
// decisions of enabled Disable and Enable commits go to `flags`, the newest
// met winning; with `recordWalked` every walked commit's own flag goes there
// too, and with `actions` each Mutations commit's program is listed.
void evaluate(CommitDatabase& database, const CutEdges& cut, Work stack, std::unordered_map<CommitId, bool>& flags,
              bool recordWalked, CommitState::EvalActions* actions) {
    while (!stack.empty()) {
        const auto [current, incoming] = stack.back();
        stack.pop_back();
        WaitCheck::count(kCommitStateBuilderComponent, "walk");
        const CommitDatabase::Links& links = database.links(current);
        bool enabled = incoming;
        if (recordWalked) {
            enabled = flags.emplace(current, incoming).first->second;
        } else if (const auto decided = flags.find(current); decided != flags.end()) {
            enabled = decided->second;
        }
        // The parent goes below the target: the merged branch is walked first.
        CommitDatabase::forEachParent(links, [&](const CommitId& next, CommitDatabase::Step step) {
            if (!isCut(cut, current, next))
                stack.emplace_back(next, step == CommitDatabase::Step::Parent ? incoming : enabled);
        });
        switch (links.commitType) {
        case CommitType::Mutations:
            // A commit read and its program decoded: a long history ends
            // between two.
            if (actions) {
                WaitCheck::poll(kCommitStateBuilderComponent, "state");
                actions->push_back(CommitEvalAction::make(enabled, database.commit(current)));
            }
            break;
        case CommitType::Disable:
            if (enabled)
                flags.emplace(links.targetCommitId, false);
            break;
        case CommitType::Enable:
            if (enabled)
                flags.emplace(links.targetCommitId, true);
            break;
        case CommitType::Merge:
            break;
        }
    }
}

CommitState::EvalActions actionsOf(CommitDatabase& database, const CutEdges& cut, Work stack) {
    CommitState::EvalActions actions;
    std::unordered_map<CommitId, bool> overrides;
    evaluate(database, cut, std::move(stack), overrides, false, &actions);
    return actions;
}

CommitStateBuilder::EnabledByCommitId enabledMap(CommitDatabase& database, const CutEdges& cut, Work stack) {
    CommitStateBuilder::EnabledByCommitId flags;
    evaluate(database, cut, std::move(stack), flags, true, nullptr);
    return flags;
}

void checkExists(CommitDatabase& database, const CommitId& commitId) {
    if (!database.commitExists(commitId))
        throw CommitErrors::missingCommit(kCommitStateBuilderComponent, commitId);
}

// Both stored and diverged: a walk of one commit's history twice would
// apply programs twice and lose others.
void checkMergeable(CommitDatabase& database, const CommitId& ours, const CommitId& theirs) {
    checkExists(database, ours);
    checkExists(database, theirs);
    if (database.isAncestor(ours, theirs) || database.isAncestor(theirs, ours))
        throw CommitErrors::notMergeable(kCommitStateBuilderComponent, ours, theirs);
}

// Kept steps first, then the parent's kept steps, then a walk down the parent
// line, and a full walk only over merges.
std::shared_ptr<const CommitStateSteps> stepsOf(CommitDatabase& database, const CommitId& commitId) {
    if (auto kept = database.stateSteps(commitId))
        return kept;
    const CommitId parentCommitId = database.links(commitId).parentCommitId;
    std::shared_ptr<const CommitStateSteps> steps;
    if (!parentCommitId.isValid())
        steps = CommitStateSteps::child(database, commitId, CommitStateSteps::empty());
    else if (const auto parent = database.stateSteps(parentCommitId))
        steps = CommitStateSteps::child(database, commitId, parent);
    if (!steps)
        steps = CommitStateSteps::fromParentLine(database, commitId);
    if (!steps)
        steps = CommitStateSteps::fromActions(actionsOf(database, cutEdges(database, {commitId}), {{commitId, true}}));
    database.keepStateSteps(commitId, steps);
    return steps;
}

} // namespace

std::shared_ptr<CommitState> CommitStateBuilder::initialState(const std::shared_ptr<CommitDatabase>& database) {
    return CommitState::make(CommitId::Invalid(), database->definitions(), {});
}

namespace {

// What `build` gives, read in one pass of the database.
template <class Build>
auto inPass(CommitDatabase& database, Build build) -> decltype(build()) {
    std::optional<decltype(build())> built;
    database.readPass([&] { built.emplace(build()); });
    return std::move(*built);
}

// The initial state for the invalid id, else the stored commit's state from
// the steps `stepsOf` finds.
template <class Steps>
std::shared_ptr<CommitState> stateAt(const std::shared_ptr<CommitDatabase>& database, const CommitId& commitId,
                                     Steps stepsOf) {
    if (!commitId.isValid())
        return CommitStateBuilder::initialState(database);
    checkExists(*database, commitId);
    auto definitions = database->definitions();
    return CommitState::fromSteps(commitId, std::move(definitions), stepsOf());
}

} // namespace

std::shared_ptr<CommitState> CommitStateBuilder::state(const std::shared_ptr<CommitDatabase>& database,
                                                       const CommitId& commitId) {
    return inPass(*database, [&] { return stateAt(database, commitId, [&] { return stepsOf(*database, commitId); }); });
}

std::shared_ptr<CommitState> CommitStateBuilder::walkedState(const std::shared_ptr<CommitDatabase>& database,
                                                             const CommitId& commitId) {
    return inPass(*database, [&] {
        return stateAt(database, commitId, [&] {
            return CommitStateSteps::fromActions(
                actionsOf(*database, cutEdges(*database, {commitId}), {{commitId, true}}));
        });
    });
}

std::shared_ptr<CommitState> CommitStateBuilder::mergeState(const std::shared_ptr<CommitDatabase>& database,
                                                            const CommitId& ours, const CommitId& theirs) {
    return inPass(*database, [&] {
        checkMergeable(*database, ours, theirs);
        auto definitions = database->definitions();
        // Ours is taken first in the first walk and theirs first in the
        // second, as a Merge commit's parent and target would be.
        const CutEdges cut = cutEdges(*database, {theirs, ours});
        return CommitState::make(CommitId::Invalid(), std::move(definitions),
                                 actionsOf(*database, cut, {{ours, true}, {theirs, true}}));
    });
}

CommitStateBuilder::EnabledByCommitId
CommitStateBuilder::enabledByCommitId(const std::shared_ptr<CommitDatabase>& database, const CommitId& commitId) {
    if (!commitId.isValid())
        return {};
    return inPass(*database, [&] {
        const CutEdges cut = cutEdges(*database, {commitId});
        return enabledMap(*database, cut, {{commitId, true}});
    });
}

CommitStateBuilder::EnabledByCommitId
CommitStateBuilder::mergeEnabledByCommitId(const std::shared_ptr<CommitDatabase>& database, const CommitId& ours,
                                           const CommitId& theirs) {
    return inPass(*database, [&] {
        checkMergeable(*database, ours, theirs);
        const CutEdges cut = cutEdges(*database, {theirs, ours});
        return enabledMap(*database, cut, {{ours, true}, {theirs, true}});
    });
}

} // namespace Korvid
