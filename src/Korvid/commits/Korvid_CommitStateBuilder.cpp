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
// cut, and with `within` an edge to a commit outside it (walked already by
// the part of the walk before). A commit is marked when taken from the
// stack, so one pushed twice is processed twice. Each commit goes with the
// one that named it (none for the starts); the second walk meets only
// commits this one loaded. Lists the Merge commits it meets.
void walkFirst(CommitDatabase& database, const std::vector<CommitId>& starts, const CommitIdSet* within,
               CutEdges& cut, std::vector<CommitId>& merges) {
    CommitIdSet visited;
    visited.insert(CommitId::Invalid());
    std::vector<std::pair<CommitId, CommitId>> stack;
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
            if (visited.contains(next) || (within != nullptr && !within->contains(next)))
                cut.emplace(current, next);
            else
                stack.emplace_back(next, current);
        });
        // The parent goes on top.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    }
}

// The first walk of the whole history. Every Merge it meets must join two
// diverged commits, which is asked once all of them are loaded.
CutEdges cutEdges(CommitDatabase& database, const std::vector<CommitId>& starts) {
    CutEdges cut;
    std::vector<CommitId> merges;
    walkFirst(database, starts, nullptr, cut, merges);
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

// The merged branch of a merge of `theirs` into `ours` (the commits theirs
// reaches that ours does not), walked as the two walks of the merge walk
// it: its programs, and the decisions it makes on commits below it, which
// the walk of ours' line then meets as decided. None when the places cannot
// tell the branch.
struct MergedBranch {
    CommitState::EvalActions actions;
    std::vector<std::pair<CommitId, bool>> overrides;
    // The Merge commits it holds, to be checked once every commit below is
    // loaded, as the full walk checks them.
    std::vector<CommitId> merges;
    // Neither of the two reaches the other.
    bool diverged = false;
};

std::optional<MergedBranch> mergedBranch(CommitDatabase& database, const CommitId& ours, const CommitId& theirs) {
    bool reachesOurs = false;
    const auto only = database.reachedOnlyFrom(theirs, ours, &reachesOurs);
    if (!only)
        return std::nullopt;
    CommitIdSet own;
    for (const CommitId& commitId : *only)
        own.insert(commitId);
    // The first walk's part past ours' line: every edge out of the branch
    // goes to a commit that line walked, and is cut.
    CutEdges cut;
    MergedBranch branch;
    branch.diverged = !only->empty() && !reachesOurs;
    walkFirst(database, {theirs}, &own, cut, branch.merges);
    std::unordered_map<CommitId, bool> flags;
    evaluate(database, cut, {{theirs, true}}, flags, false, &branch.actions);
    for (const auto& [target, value] : flags)
        if (!own.contains(target))
            branch.overrides.emplace_back(target, value);
    return branch;
}

std::shared_ptr<const CommitStateSteps> stepsOf(CommitDatabase& database, const CommitId& commitId,
                                                bool shareMerges = true);

// The steps of a merge from ours' steps, or null when it needs a full walk:
// the walk of the merge lists the merged branch, then walks ours' line
// exactly as ours' own state does, but for the decisions the branch made.
// `merge`: the Merge commit, checked with those of the branch.
std::shared_ptr<const CommitStateSteps> mergedSteps(CommitDatabase& database, const CommitId& ours,
                                                    const CommitId& theirs, const CommitId& merge) {
    // A missing one is named with the Merge that needs it.
    if (merge.isValid()) {
        database.links(ours, merge);
        database.links(theirs, merge);
    }
    const auto branch = mergedBranch(database, ours, theirs);
    if (!branch)
        return nullptr;
    auto below = stepsOf(database, ours, false);
    for (const CommitId& merged : branch->merges)
        database.checkMerge(kCommitStateBuilderComponent, merged);
    // The walk that found the branch tells a Merge of two diverged commits;
    // the check refuses one of two that are not.
    if (merge.isValid() && !branch->diverged)
        database.checkMerge(kCommitStateBuilderComponent, merge);
    if (!branch->overrides.empty())
        below = CommitStateSteps::overridden(below, branch->overrides);
    if (!below)
        return nullptr;
    return CommitStateSteps::inFront(branch->actions, below);
}

// The commits down the parent line to one whose steps are kept: made from
// those steps one child at a time, as a side branch of a kept state costs
// its own commits. Null when no steps are kept within reach, or a commit on
// the way needs a full walk. The reach is short: a walk that finds nothing
// has read what the walk down the whole line then reads again.
constexpr std::size_t kMostAboveKept = 4096;

std::shared_ptr<const CommitStateSteps> aboveKept(CommitDatabase& database, const CommitId& commitId) {
    if (database.stateStepsKept() == 0)
        return nullptr;
    std::vector<CommitId> line{commitId};
    std::shared_ptr<const CommitStateSteps> steps;
    for (CommitId current = commitId; !steps && line.size() <= kMostAboveKept;) {
        const CommitDatabase::Links& links = database.links(current);
        if (links.commitType == CommitType::Merge || !links.parentCommitId.isValid())
            return nullptr;
        current = links.parentCommitId;
        steps = database.stateSteps(current);
        if (!steps)
            line.push_back(current);
    }
    if (!steps)
        return nullptr;
    // Loaded newest first, the way a pass reads ahead, then put on the kept
    // steps oldest first.
    std::vector<std::shared_ptr<Commit>> loaded;
    loaded.reserve(line.size());
    for (const CommitId& commit : line)
        loaded.push_back(database.commit(commit));
    for (auto child = line.rbegin(); child != line.rend() && steps; ++child)
        steps = CommitStateSteps::child(database, *child, steps);
    return steps;
}

// Kept steps first, then the parent's kept steps, a Merge's from its
// parent's, steps kept further down the parent line, then a walk down the
// parent line, and a full walk only over merges.
std::shared_ptr<const CommitStateSteps> stepsOf(CommitDatabase& database, const CommitId& commitId, bool shareMerges) {
    if (auto kept = database.stateSteps(commitId))
        return kept;
    const CommitDatabase::Links links = database.links(commitId);
    const CommitId parentCommitId = links.parentCommitId;
    std::shared_ptr<const CommitStateSteps> steps;
    if (!parentCommitId.isValid())
        steps = CommitStateSteps::child(database, commitId, CommitStateSteps::empty());
    else if (const auto parent = database.stateSteps(parentCommitId))
        steps = CommitStateSteps::child(database, commitId, parent);
    if (!steps && shareMerges && links.commitType == CommitType::Merge)
        steps = mergedSteps(database, parentCommitId, links.targetCommitId, commitId);
    if (!steps && parentCommitId.isValid() && links.commitType != CommitType::Merge)
        steps = aboveKept(database, commitId);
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
        if (auto steps = mergedSteps(*database, ours, theirs, CommitId::Invalid()))
            return CommitState::fromSteps(CommitId::Invalid(), std::move(definitions), std::move(steps));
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
