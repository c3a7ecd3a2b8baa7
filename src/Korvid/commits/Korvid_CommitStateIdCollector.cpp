// The blob and commit id collectors over commit states.
#include "Korvid_CommitStateIdCollector.h"

#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_IdCollector.h"

namespace Korvid {

template <class Id>
std::set<Id> CommitStateIdCollector<Id>::collectFromCommitState(const std::shared_ptr<CommitState>& state) {
    std::set<Id> ids;
    for (const auto& action : state->evalActions()) {
        const std::set<Id> used = IdCollector<Id>::collectFromValueProgram(action->program());
        ids.insert(used.begin(), used.end());
    }
    return ids;
}

template <class Id>
std::set<Id>
CommitStateIdCollector<Id>::collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state) {
    return IdCollector<Id>::collectFromOpcodes(state->mutations()->allOpcodes());
}

template class CommitStateIdCollector<BlobId>;
template class CommitStateIdCollector<CommitId>;

} // namespace Korvid
