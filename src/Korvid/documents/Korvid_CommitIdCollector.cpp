/*
 * Collects commit ids by passing each call to ContentIdCollector, which the alias fixes to the
 * commit id type and value class. The walk's memory of types lasts for one call.
 */
#include "Korvid_CommitId.h"

#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

namespace {
using Collector = ContentIdCollector<CommitId, TypeCode::CommitId, ValueCommitId>;
} // namespace

bool CommitId::isUsedBy(const std::shared_ptr<Type>& type) { return Collector().isUsedBy(type); }

// Ids already in the set stay, so calls can be chained over several values; an invalid id is kept
// too.
void CommitId::collectInto(std::set<CommitId>& ids, const std::shared_ptr<Value>& value) {
    Collector().collectInto(ids, value);
}

std::set<CommitId> CommitId::collectFromValue(const std::shared_ptr<Value>& value) { return Collector::fromValue(value); }

std::set<CommitId> CommitId::collectFromPath(const std::shared_ptr<Path>& path) { return Collector::fromPath(path); }

std::set<CommitId> CommitId::collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
    return Collector::fromOpcodes(opcodes);
}

std::set<CommitId> CommitId::collectFromValueProgram(const std::shared_ptr<ValueProgram>& program) {
    return Collector::fromOpcodes(program->allOpcodes());
}

} // namespace Korvid
