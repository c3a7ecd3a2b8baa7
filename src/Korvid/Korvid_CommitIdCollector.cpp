/*
 * Gathers the commit ids held by a value or by the values of a path's components, leaving the walk
 * to the shared collector. The collectFrom functions return a fresh set with the invalid id
 * erased, while collectInto adds to the caller's set.
 */
#include "Korvid_CommitId.h"

#include "Korvid_ContentIdCollector.h"
#include "Korvid_Path.h"
#include "Korvid_PathComponent.h"
#include "Korvid_ValueCommitId.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<CommitId, TypeCode::CommitId, ValueCommitId>;
} // namespace

bool CommitId::isUsedBy(const std::shared_ptr<Type>& type) { return Collector().isUsedBy(type); }

void CommitId::collectInto(std::set<CommitId>& ids, const std::shared_ptr<Value>& value) {
    Collector().collectInto(ids, value);
}

std::set<CommitId> CommitId::collectFromValue(const std::shared_ptr<Value>& value) {
    std::set<CommitId> ids;
    Collector collector;
    // Asking the type first spares the walk through a value whose type uses no commit id.
    if (collector.isUsedBy(value->type()))
        collector.collectInto(ids, value);
    ids.erase(Invalid());
    return ids;
}

std::set<CommitId> CommitId::collectFromPath(const std::shared_ptr<Path>& path) {
    std::set<CommitId> ids;
    Collector collector;
    for (const auto& component : path->components())
        if (component->value())
            collector.collectInto(ids, component->value());
    ids.erase(Invalid());
    return ids;
}

} // namespace Korvid
