// The commit id collectors over commit states, which the foundation declares
// and only the commit engine can define.
#include "Korvid_CommitId.h"

#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueCommitId.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<CommitId, TypeCode::CommitId, ValueCommitId>;
} // namespace

std::set<CommitId> CommitId::collectFromCommitState(const std::shared_ptr<CommitState>& state) {
    std::set<CommitId> ids;
    Collector collector;
    for (const auto& action : state->evalActions())
        collector.collectFromOpcodesInto(ids, action->program()->allOpcodes());
    ids.erase(CommitId::Invalid());
    return ids;
}

std::set<CommitId> CommitId::collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state) {
    return Collector::fromOpcodes(state->mutations()->allOpcodes());
}

} // namespace Korvid
