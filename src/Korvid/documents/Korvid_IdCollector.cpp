// The blob and commit id collectors over types, values, paths and programs.
#include "Korvid_IdCollector.h"

#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

namespace {

// Maps an id type to the collector that does the work. The primary template has no body, so an id
// type without a specialization fails to compile.
template <class Id>
struct Walker;
template <>
struct Walker<BlobId> {
    using Type = ContentIdCollector<BlobId, TypeCode::BlobId, ValueBlobId>;
};
template <>
struct Walker<CommitId> {
    using Type = ContentIdCollector<CommitId, TypeCode::CommitId, ValueCommitId>;
};
template <class Id>
using WalkerOf = typename Walker<Id>::Type;

} // namespace

template <class Id>
bool IdCollector<Id>::isUsedBy(const std::shared_ptr<Type>& type) {
    // isUsedBy and collectInto run on a collector object made for this one call; the other
    // functions use its static entry points.
    return WalkerOf<Id>().isUsedBy(type);
}

template <class Id>
void IdCollector<Id>::collectInto(std::set<Id>& ids, const std::shared_ptr<Value>& value) {
    WalkerOf<Id>().collectInto(ids, value);
}

template <class Id>
std::set<Id> IdCollector<Id>::collectFromValue(const std::shared_ptr<Value>& value) {
    return WalkerOf<Id>::fromValue(value);
}

template <class Id>
std::set<Id> IdCollector<Id>::collectFromPath(const std::shared_ptr<Path>& path) {
    return WalkerOf<Id>::fromPath(path);
}

template <class Id>
std::set<Id> IdCollector<Id>::collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
    return WalkerOf<Id>::fromOpcodes(opcodes);
}

template <class Id>
std::set<Id> IdCollector<Id>::collectFromValueProgram(const std::shared_ptr<ValueProgram>& program) {
    // The program is dereferenced at once, so it must not be null; its opcodes then take the same
    // route as in collectFromOpcodes.
    return WalkerOf<Id>::fromOpcodes(program->allOpcodes());
}

// These match the extern template declarations in the header: other sources link against them,
// since the member bodies are visible only here.
template class IdCollector<BlobId>;
template class IdCollector<CommitId>;

} // namespace Korvid
