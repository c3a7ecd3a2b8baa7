#include "Korvid_BlobId.h"

#include "Korvid_ContentIdCollector.h"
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
    if (collector.isUsedBy(value->type()))
        collector.collectInto(ids, value);
    ids.erase(Invalid());
    return ids;
}

} // namespace Korvid
