// The blob and commit id collectors over types, values, paths and programs:
// members of BlobId and CommitId, built here where the walks' classes are.
#include "Korvid_BlobId.h"
#include "Korvid_CommitId.h"
#include "Korvid_ContentIdCollector.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueProgram.h"

namespace Korvid {

namespace KORVID_UNITY_ID {

using BlobIdWalker = ContentIdCollector<BlobId, TypeCode::BlobId, ValueBlobId>;
using CommitIdWalker = ContentIdCollector<CommitId, TypeCode::CommitId, ValueCommitId>;

} // namespace KORVID_UNITY_ID

// Tells whether a value of this type could hold a blob id, not whether one does: any gives true,
// and so does a map with blob ids only in its keys.
bool BlobId::isUsedBy(const std::shared_ptr<Type>& type) { return KORVID_UNITY_ID::BlobIdWalker().isUsedBy(type); }

void BlobId::collectInto(std::set<BlobId>& ids, const std::shared_ptr<Value>& value) {
    KORVID_UNITY_ID::BlobIdWalker().collectInto(ids, value);
}

// The value's type is tested first, so a value that cannot hold blob ids gives an empty set
// without being walked.
std::set<BlobId> BlobId::collectFromValue(const std::shared_ptr<Value>& value) {
    return KORVID_UNITY_ID::BlobIdWalker::fromValue(value);
}

std::set<BlobId> BlobId::collectFromPath(const std::shared_ptr<Path>& path) {
    return KORVID_UNITY_ID::BlobIdWalker::fromPath(path);
}

// One walker serves the whole list, so a type met in several opcodes is worked out once. A
// document set contributes its value, an XArray insert or remove only its path, and the others
// both.
std::set<BlobId> BlobId::collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
    return KORVID_UNITY_ID::BlobIdWalker::fromOpcodes(opcodes);
}

std::set<BlobId> BlobId::collectFromValueProgram(const std::shared_ptr<ValueProgram>& program) {
    return KORVID_UNITY_ID::BlobIdWalker::fromOpcodes(program->allOpcodes());
}

bool CommitId::isUsedBy(const std::shared_ptr<Type>& type) { return KORVID_UNITY_ID::CommitIdWalker().isUsedBy(type); }

void CommitId::collectInto(std::set<CommitId>& ids, const std::shared_ptr<Value>& value) {
    KORVID_UNITY_ID::CommitIdWalker().collectInto(ids, value);
}

std::set<CommitId> CommitId::collectFromValue(const std::shared_ptr<Value>& value) {
    return KORVID_UNITY_ID::CommitIdWalker::fromValue(value);
}

// Finds ids in the values that path components carry, such as map keys; a component without a
// value is skipped.
std::set<CommitId> CommitId::collectFromPath(const std::shared_ptr<Path>& path) {
    return KORVID_UNITY_ID::CommitIdWalker::fromPath(path);
}

std::set<CommitId> CommitId::collectFromOpcodes(const std::vector<std::shared_ptr<ValueOpcode>>& opcodes) {
    return KORVID_UNITY_ID::CommitIdWalker::fromOpcodes(opcodes);
}

// Flattens the program to its opcodes and then follows the same route as collectFromOpcodes,
// including the removal of the invalid id.
std::set<CommitId> CommitId::collectFromValueProgram(const std::shared_ptr<ValueProgram>& program) {
    return KORVID_UNITY_ID::CommitIdWalker::fromOpcodes(program->allOpcodes());
}

} // namespace Korvid
