// Reconciliation: the survival commit of a merge from a list of decrees.
#include "Korvid_CommitMergeAnalyzer.h"

#include "Korvid_Attachment.h"
#include "Korvid_CommitDatabase.h"
#include "Korvid_CommitMergeConflict.h"
#include "Korvid_CommitMergeResolution.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_CommitStateBuilder.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Path.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProgram.h"

#include <unordered_map>

namespace Korvid {

namespace {

// Named in the null refusals raised by reconcileState; errors thrown by the state builder or the
// database come from those calls and do not pass through this name.
const std::string kCommitMergeAnalyzerReconcileComponent = "Korvid.CommitMergeAnalyzer";

// The survival of a merge state: the Mutations commit of the decrees on the
// state's commit, or that commit when they change nothing.
CommitId survive(const std::shared_ptr<CommitDatabase>& database, const CommitId& mergeCommit,
                 const CommitMergeAnalyzer::Resolutions& resolutions, const std::string& label) {
    // The state is built from the commit id, so the commit must already be stored when this runs.
    const auto mutableState =
        CommitMergeAnalyzer::reconcileState(CommitStateBuilder::state(database, mergeCommit), resolutions);
    // An empty program means every decree was skipped or already matched the merge state.
    // Returning the given commit avoids storing a commit without mutations, and lets a caller
    // detect the case by comparing the two ids.
    if (mutableState->mutations()->allOpcodes().empty())
        return mergeCommit;
    return database->commitMutations(label, mutableState);
}

} // namespace

std::shared_ptr<CommitMutableState> CommitMergeAnalyzer::reconcileState(const std::shared_ptr<CommitState>& mergeState,
                                                                        const Resolutions& resolutions) {
    if (!mergeState)
        throw ContainerErrors::unexpectedNullValue(kCommitMergeAnalyzerReconcileComponent, "reconcileState");
    // The whole list is checked before any grouping, so the loops below can dereference each
    // resolution freely.
    for (const auto& resolution : resolutions)
        if (!resolution)
            throw ContainerErrors::unexpectedNullValue(kCommitMergeAnalyzerReconcileComponent, "reconcileState");
    auto mutableState = CommitMutableState::make(mergeState);

    // The decrees of each document, documents in the order of their first.
    std::vector<std::vector<const CommitMergeResolution*>> documents;
    // Maps a document's key to its index in the vector above, because iterating the hash map would
    // lose the order of the first decrees.
    std::unordered_map<ValueOpcodeKey, std::size_t> indexes;
    for (const auto& resolution : resolutions) {
        const CommitMergeConflict& conflict = *resolution->conflict();
        // The size before insertion is the index a new document will get. With decrees on
        // documents A, B, A, the first two get 0 and 1; the third emplace adds nothing and finds
        // 0, giving the groups [first, third] and [second].
        const auto [found, added] =
            indexes.emplace(CommitState::opcodeKey(*conflict.attachment(), *conflict.key()), documents.size());
        if (added)
            documents.emplace_back();
        // Raw pointers suffice: the caller's list owns the resolutions and outlives this
        // function's groups.
        documents[found->second].push_back(resolution.get());
    }

    for (const auto& decrees : documents) {
        const auto& attachment = decrees.front()->conflict()->attachment();
        const auto& key = decrees.front()->conflict()->key();
        const auto current = mergeState->get(attachment, key);
        // Path decrees write into the working value in place, so it must be a copy, or they would
        // change the document the merge state handed out.
        std::shared_ptr<Value> working = current->isNil() ? nullptr : Value::copy(current->held());
        for (const CommitMergeResolution* decree : decrees) {
            const auto& path = decree->conflict()->path();
            // A root decree also starts a document the state lacks, so order counts there: a path
            // decree before it is skipped, one after it is applied. The chosen value is copied
            // because later path decrees would otherwise write into the resolution's own value.
            if (path->isRoot())
                working = Value::copy(decree->chosen());
            else if (working)
                path->set(working, Value::copy(decree->chosen()));
        }
        // Still null when the state has no such document and no root decree supplied one. Each
        // document is diffed once, after its last decree, so values that a later decree overwrote
        // leave no mutation.
        if (working)
            mutableState->diff(attachment, key, working, true);
    }
    return mutableState;
}

CommitId CommitMergeAnalyzer::reconcile(const std::shared_ptr<CommitDatabase>& database, const CommitId& mergeCommit,
                                        const Resolutions& resolutions, const std::string& label) {
    return survive(database, mergeCommit, resolutions, label);
}

std::pair<CommitId, CommitId> CommitMergeAnalyzer::materializeMerge(const std::shared_ptr<CommitDatabase>& database,
                                                                    const CommitId& ours, const CommitId& theirs,
                                                                    const Resolutions& resolutions,
                                                                    const std::string& mergeLabel,
                                                                    const std::string& survivalLabel) {
    // The merge has to be written first, since the survival state is rebuilt from its stored id.
    const CommitId merge = database->mergeCommit(mergeLabel, ours, theirs);
    return {merge, survive(database, merge, resolutions, survivalLabel)};
}

} // namespace Korvid
