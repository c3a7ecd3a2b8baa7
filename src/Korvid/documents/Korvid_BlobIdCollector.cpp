/*
 * Collects blob ids by passing each call to ContentIdCollector, which the alias fixes to the blob
 * id type and value class. Each call starts a new walk, so no answers about types carry over to
 * the next.
 */
#include "Korvid_BlobId.h"

#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<BlobId, TypeCode::BlobId, ValueBlobId>;
} // namespace

bool BlobId::isUsedBy(const std::shared_ptr<Type>& type) { return Collector().isUsedBy(type); }

// Adds to the caller's set and, unlike the functions that return a set, does not drop the invalid
// id.
void BlobId::collectInto(std::set<BlobId>& ids, const std::shared_ptr<Value>& value) {
    Collector().collectInto(ids, value);
}

std::set<BlobId> BlobId::collectFromValue(const std::shared_ptr<Value>& value) { return Collector::fromValue(value); }

std::set<BlobId> BlobId::collectFromPath(const std::shared_ptr<Path>& path) { return Collector::fromPath(path); }

std::set<BlobId> BlobId::collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
    return Collector::fromOpcodes(opcodes);
}

std::set<BlobId> BlobId::collectFromValueProgram(const std::shared_ptr<ValueProgram>& program) {
    return Collector::fromOpcodes(program->allOpcodes());
}

} // namespace Korvid
