#pragma once

#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"

#include <memory>
#include <set>

namespace Korvid {

class CommitMutableState;
class CommitState;

// The content ids of one kind (BlobId, CommitId) that commit states refer to.
template <class Id>
class CommitStateIdCollector {
public:
    // The ids of every program of the state, disabled ones included.
    static std::set<Id> collectFromCommitState(const std::shared_ptr<CommitState>& state);
    // The ids of the state's pending mutations.
    static std::set<Id> collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state);
};

extern template class CommitStateIdCollector<BlobId>;
extern template class CommitStateIdCollector<CommitId>;

} // namespace Korvid
