/*
 * Gathers the blob ids held by a value or by the values of a path's components, leaving the walk
 * to the shared collector. The collectFrom functions return a fresh set with the invalid id
 * erased, while collectInto adds to the caller's set.
 */
#include "Korvid_BlobId.h"

#include "Korvid_ContentIdCollector.h"
#include "Korvid_Path.h"
#include "Korvid_PathComponent.h"
#include "Korvid_ValueBlobId.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<BlobId, TypeCode::BlobId, ValueBlobId>;
} // namespace

bool BlobId::isUsedBy(const std::shared_ptr<Type>& type) { return Collector().isUsedBy(type); }

void BlobId::collectInto(std::set<BlobId>& ids, const std::shared_ptr<Value>& value) {
    Collector().collectInto(ids, value);
}

std::set<BlobId> BlobId::collectFromValue(const std::shared_ptr<Value>& value) {
    std::set<BlobId> ids;
    Collector collector;
    // Asking the type first spares the walk through a value whose type uses no blob id.
    if (collector.isUsedBy(value->type()))
        collector.collectInto(ids, value);
    ids.erase(Invalid());
    return ids;
}

std::set<BlobId> BlobId::collectFromPath(const std::shared_ptr<Path>& path) {
    std::set<BlobId> ids;
    Collector collector;
    for (const auto& component : path->components())
        if (component->value())
            collector.collectInto(ids, component->value());
    ids.erase(Invalid());
    return ids;
}

} // namespace Korvid
