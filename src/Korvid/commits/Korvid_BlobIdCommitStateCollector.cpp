// The blob id collectors over commit states, which the foundation declares
// and only the commit engine can define.
#include "Korvid_BlobId.h"

#include "Korvid_CommitMutableState.h"
#include "Korvid_CommitState.h"
#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueBlobId.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<BlobId, TypeCode::BlobId, ValueBlobId>;
} // namespace

std::set<BlobId> BlobId::collectFromCommitState(const std::shared_ptr<CommitState>& state) {
    std::set<BlobId> ids;
    Collector collector;
    for (const auto& action : state->evalActions())
        collector.collectFromOpcodesInto(ids, action->program()->allOpcodes());
    ids.erase(BlobId::Invalid());
    return ids;
}

std::set<BlobId> BlobId::collectFromCommitMutableState(const std::shared_ptr<CommitMutableState>& state) {
    return Collector::fromOpcodes(state->mutations()->allOpcodes());
}

} // namespace Korvid
