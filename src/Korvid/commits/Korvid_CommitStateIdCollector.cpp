// The blob and commit id collectors over commit states: members of BlobId
// and CommitId, built here where the states are.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

namespace KORVID_UNITY_ID {

// Gathers the blob or commit ids that a state refers to, merged into one set without duplicates. A
// committed state is read program by program through the shared template, with no look at an
// action's enabled flag, while a mutable state is read from its pending opcodes.
template <class Id>
std::set<Id> idsOfState(const std::shared_ptr<CommitState>& state) {
    std::set<Id> ids;
    for (const auto& action : state->evalActions()) {
        const std::set<Id> used = Id::collectFromValueProgram(action->program());
        ids.insert(used.begin(), used.end());
    }
    return ids;
}

} // namespace KORVID_UNITY_ID

std::set<BlobId> BlobId::collectFromCommitState(const std::shared_ptr<CommitState>& state) {
    return KORVID_UNITY_ID::idsOfState<BlobId>(state);
}

std::set<BlobId> BlobId::collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state) {
    // Only the opcodes of the pending mutations are read; the programs of commits are left to
    // collectFromCommitState.
    return collectFromOpcodes(state->mutations()->allOpcodes());
}

std::set<CommitId> CommitId::collectFromCommitState(const std::shared_ptr<CommitState>& state) {
    return KORVID_UNITY_ID::idsOfState<CommitId>(state);
}

std::set<CommitId> CommitId::collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state) {
    return collectFromOpcodes(state->mutations()->allOpcodes());
}

} // namespace Korvid
