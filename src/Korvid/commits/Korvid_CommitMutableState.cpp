/*
 * Layers a program of pending mutations over a commit state that this code only reads. Writers
 * check their arguments, then append opcodes under the document's key; they apply nothing
 * themselves. Readers rebuild a document on demand by replaying the commit state and then running
 * the pending opcodes on the result, so they see earlier writes. The program is the only state
 * that changes, and it is what a caller takes from here to build a commit.
 */
#include "Korvid_CommitMutableState.h"

#include "Korvid_Attachment.h"
#include "Korvid_ContainerErrors.h"
#include "Korvid_Definitions.h"
#include "Korvid_KeyErrors.h"
#include "Korvid_Path.h"
#include "Korvid_PathErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueOpcodeDocumentSet.h"
#include "Korvid_ValueOpcodeDocumentUpdate.h"
#include "Korvid_ValueOpcodeGenerator.h"
#include "Korvid_ValueOpcodeMapSubtract.h"
#include "Korvid_ValueOpcodeMapUnion.h"
#include "Korvid_ValueOpcodeMapUpdate.h"
#include "Korvid_ValueOpcodeSetSubtract.h"
#include "Korvid_ValueOpcodeSetUnion.h"
#include "Korvid_ValueOpcodeXArrayInsert.h"
#include "Korvid_ValueOpcodeXArrayRemove.h"
#include "Korvid_ValueOpcodeXArrayUpdate.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueProcessor.h"
#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraced.h"
#include "Korvid_ValueSet.h"

namespace Korvid {

namespace {

const std::string kCommitMutableStateComponent = "Korvid.CommitMutableState";

// Returns a reference into the argument's object, valid only while the caller keeps its pointer.
// The context is the public method's name, so the error points at the call that was refused.
template <class T>
const T& checkNotNull(const std::shared_ptr<T>& argument, const std::string& context) {
    if (!argument)
        throw ContainerErrors::unexpectedNullValue(kCommitMutableStateComponent, context);
    return *argument;
}

} // namespace

// The program starts empty, so until the first write every read gives what the commit state holds.
CommitMutableState::CommitMutableState(Private, std::shared_ptr<CommitState>&& commitState)
    : _commitState(std::move(commitState)), _mutations(ValueProgram::make()) {}

CommitMutableState::~CommitMutableState() = default;

std::shared_ptr<CommitMutableState> CommitMutableState::make(std::shared_ptr<CommitState> commitState) {
    checkNotNull(commitState, "make");
    return std::make_shared<CommitMutableState>(Private(), std::move(commitState));
}

std::shared_ptr<Definitions> CommitMutableState::definitions() const { return _commitState->definitions(); }

// The common gate of the methods that address one document. It refuses nulls, an invalid instance
// id, an attachment the definitions do not know and a key of another type, then returns the key
// under which both the commit state and the program file the document. It does not ask whether the
// document exists.
ValueOpcodeKey CommitMutableState::validate(const std::string& context, const std::shared_ptr<Attachment>& attachment,
                                            const std::shared_ptr<ValueKey>& key) const {
    if (!attachment || !key)
        throw ContainerErrors::unexpectedNullValue(kCommitMutableStateComponent, context);
    // The null test above has to come first, as this and the following checks dereference both
    // arguments.
    if (!key->instanceId().isValid())
        throw KeyErrors::invalidInstanceId(kCommitMutableStateComponent, context);
    definitions()->requireAttachment(kCommitMutableStateComponent, context, attachment->runtimeId());
    key->checkType(kCommitMutableStateComponent, context, *attachment->typeKey());
    return CommitState::opcodeKey(*attachment, *key);
}

// Computes the document as a reader should see it now, from scratch at each call, so its cost
// grows with the history and the pending opcodes. The result is null when neither side yields a
// document.
std::shared_ptr<Value> CommitMutableState::currentDocument(const ValueOpcodeKey& key) const {
    // A pending Document_Set starts the document afresh.
    std::shared_ptr<Value> document = _mutations->hasDocumentSet(key) ? nullptr : _commitState->replay(key);
    const auto& opcodes = _mutations->opcodes(key);
    // The local pointer is handed over and then returned, so a pending Document_Set can fill it
    // although it starts out null.
    if (!opcodes.empty())
        ValueProcessor::execute(true, true, opcodes, document);
    return document;
}

// Gives back the path as a reference once it is known to be neither null nor irregular, so callers
// can chain on it.
const Path& CommitMutableState::checkRegular(const std::string& context, const std::shared_ptr<Path>& path) {
    const Path& checked = checkNotNull(path, context);
    if (!checked.isRegular())
        throw PathErrors::notRegular(kCommitMutableStateComponent, context, checked);
    return checked;
}

// Resolves the type found at the path inside the attachment's document type. The result may be
// null, and callers then skip their check of the value; the path itself has been checked either
// way.
std::shared_ptr<Type> CommitMutableState::typeAt(const std::string& context, const Attachment& attachment,
                                                 const std::shared_ptr<Path>& path) {
    return checkRegular(context, path).checkType(context, attachment.documentType());
}

// Adds the keys of documents set here to those of the commit state. Only pending Document_Set
// opcodes count: other pending opcodes, such as a path update, do not make a document appear.
std::shared_ptr<ValueSet> CommitMutableState::keys(const std::shared_ptr<Attachment>& attachment) const {
    auto keys = _commitState->keys(attachment);
    CommitState::addKeys(*keys, *attachment, _mutations->documentSetKeys(attachment->runtimeId()), *definitions());
    return keys;
}

// Answers without replaying anything. Like keys, it looks past pending opcodes other than
// Document_Set: after an update on a document that is in neither place, it still returns false.
bool CommitMutableState::has(const std::shared_ptr<Attachment>& attachment,
                             const std::shared_ptr<ValueKey>& key) const {
    const ValueOpcodeKey documentKey = validate("has", attachment, key);
    return _commitState->hasDocument(documentKey) || _mutations->hasDocumentSet(documentKey);
}

std::shared_ptr<ValueOptional> CommitMutableState::get(const std::shared_ptr<Attachment>& attachment,
                                                       const std::shared_ptr<ValueKey>& key) const {
    const ValueOpcodeKey documentKey = validate("get", attachment, key);
    return CommitState::wrap(*attachment, currentDocument(documentKey));
}

// Follows the same path as currentDocument but through the traced processor, so the value it ends
// with comes with the programs that led to it. A change to how documents are replayed must be made
// in both.
std::shared_ptr<CommitStateTrace> CommitMutableState::trace(const std::shared_ptr<Attachment>& attachment,
                                                            const std::shared_ptr<ValueKey>& key) const {
    const ValueOpcodeKey documentKey = validate("trace", attachment, key);
    CommitStateTrace::Programs programs;
    std::shared_ptr<Value> document;
    // With a pending Document_Set the commit history has no part in the result, so it is neither
    // replayed nor listed.
    if (!_mutations->hasDocumentSet(documentKey))
        document = _commitState->traceReplay(documentKey, programs);
    const auto& opcodes = _mutations->opcodes(documentKey);
    if (!opcodes.empty()) {
        auto pending = ValueProcessorTrace::make(true);
        ValueProcessorTraced::execute(pending, opcodes, document);
        // The pending program goes last because it is applied last; with nothing pending, no entry
        // is added for it.
        programs.push_back(CommitStateTraceProgram::make(nullptr, std::move(pending)));
    }
    return CommitStateTrace::make(attachment, key, CommitState::wrap(*attachment, document), std::move(programs));
}

// Replaces the whole document whatever it held before. It adds its opcode even when the value
// equals the current one; diff is the method that compares.
void CommitMutableState::set(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                             const std::shared_ptr<Value>& value) {
    const ValueOpcodeKey documentKey = validate("set", attachment, key);
    checkNotNull(value, "set").checkType(kCommitMutableStateComponent, "set", *attachment->documentType());
    _mutations->add(ValueOpcodeDocumentSet::make(documentKey, value));
}

// Records only what separates the current document from the wanted one. The current document
// includes pending mutations: after a diff to A, a diff to B is computed from A, not from the
// commit state.
void CommitMutableState::diff(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                              const std::shared_ptr<Value>& value, bool recursive) {
    const ValueOpcodeKey documentKey = validate("diff", attachment, key);
    checkNotNull(value, "diff").checkType(kCommitMutableStateComponent, "diff", *attachment->documentType());
    const auto current = currentDocument(documentKey);
    // With nothing to compare against, the whole value is recorded as a Document_Set.
    if (!current) {
        _mutations->add(ValueOpcodeDocumentSet::make(documentKey, value));
        return;
    }
    // The opcodes are generated once, before the loop adds the first, so the additions do not
    // disturb the comparison.
    for (const auto& opcode : ValueOpcodeGenerator::generate(documentKey, current, value, recursive))
        _mutations->add(opcode);
}

// Records a new value for one place in the document. The value is checked against the type at the
// path, not against the document type, and whether the document exists is not looked at here.
void CommitMutableState::update(const std::shared_ptr<Attachment>& attachment, const std::shared_ptr<ValueKey>& key,
                                const std::shared_ptr<Path>& path, const std::shared_ptr<Value>& value) {
    const ValueOpcodeKey documentKey = validate("update", attachment, key);
    const Value& checked = checkNotNull(value, "update");
    // The path is resolved even when no type comes back, so a null or irregular path is refused
    // before an opcode is added.
    if (const auto type = typeAt("update", *attachment, path))
        checked.checkType(kCommitMutableStateComponent, "update", *type);
    _mutations->add(ValueOpcodeDocumentUpdate::make(documentKey, path, value));
}

void CommitMutableState::unionInSet(const std::shared_ptr<Attachment>& attachment,
                                    const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                    const std::shared_ptr<ValueSet>& set) {
    const ValueOpcodeKey documentKey = validate("unionInSet", attachment, key);
    // A null set throws, while an empty one is a silent no-op. The return comes before the path is
    // looked at, so a bad path goes unnoticed with an empty set; the key has been validated
    // already. The set and map methods below follow the same order.
    if (checkNotNull(set, "unionInSet").empty())
        return;
    if (const auto type = typeAt("unionInSet", *attachment, path))
        set->checkType(kCommitMutableStateComponent, "unionInSet", *type);
    _mutations->add(ValueOpcodeSetUnion::make(documentKey, path, set));
}

void CommitMutableState::subtractInSet(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                       const std::shared_ptr<ValueSet>& set) {
    const ValueOpcodeKey documentKey = validate("subtractInSet", attachment, key);
    if (checkNotNull(set, "subtractInSet").empty())
        return;
    // The type at the path is read as a set type, and the elements to remove must fit it just as
    // elements to add would.
    if (const auto type = typeAt("subtractInSet", *attachment, path))
        set->checkType(kCommitMutableStateComponent, "subtractInSet", *TypeSet::cast(type));
    _mutations->add(ValueOpcodeSetSubtract::make(documentKey, path, set));
}

// Takes entries as a map and checks them against the map type at the path, keys and values
// together, before one opcode carries them all.
void CommitMutableState::unionInMap(const std::shared_ptr<Attachment>& attachment,
                                    const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                    const std::shared_ptr<ValueMap>& map) {
    const ValueOpcodeKey documentKey = validate("unionInMap", attachment, key);
    if (checkNotNull(map, "unionInMap").empty())
        return;
    if (const auto type = typeAt("unionInMap", *attachment, path))
        map->checkType(kCommitMutableStateComponent, "unionInMap", *TypeMap::cast(type));
    _mutations->add(ValueOpcodeMapUnion::make(documentKey, path, map));
}

void CommitMutableState::subtractInMap(const std::shared_ptr<Attachment>& attachment,
                                       const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                       const std::shared_ptr<ValueSet>& keys) {
    const ValueOpcodeKey documentKey = validate("subtractInMap", attachment, key);
    if (checkNotNull(keys, "subtractInMap").empty())
        return;
    // Removal needs keys alone, so the argument is a set and is compared with the map type's key
    // set type rather than with the map type itself.
    if (const auto type = typeAt("subtractInMap", *attachment, path))
        keys->checkType(kCommitMutableStateComponent, "subtractInMap", *TypeMap::cast(type)->keysType());
    _mutations->add(ValueOpcodeMapSubtract::make(documentKey, path, keys));
}

// Has the same checks as unionInMap and differs in the opcode it adds; which entries are affected
// is settled when that opcode is executed, not here.
void CommitMutableState::updateInMap(const std::shared_ptr<Attachment>& attachment,
                                     const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                     const std::shared_ptr<ValueMap>& map) {
    const ValueOpcodeKey documentKey = validate("updateInMap", attachment, key);
    if (checkNotNull(map, "updateInMap").empty())
        return;
    if (const auto type = typeAt("updateInMap", *attachment, path))
        map->checkType(kCommitMutableStateComponent, "updateInMap", *TypeMap::cast(type));
    _mutations->add(ValueOpcodeMapUpdate::make(documentKey, path, map));
}

// An insertion takes two opcodes, since the insert carries only positions and the value travels in
// an update. Neither position is looked up here.
void CommitMutableState::insertInXArray(const std::shared_ptr<Attachment>& attachment,
                                        const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                        const UUId& beforePosition, const UUId& newPosition,
                                        const std::shared_ptr<Value>& value) {
    const ValueOpcodeKey documentKey = validate("insertInXArray", attachment, key);
    const Value& checked = checkNotNull(value, "insertInXArray");
    // Checked against the element type, because the path leads to the array and not to the
    // element. It precedes both additions, so a refused value does not leave an insert without its
    // update.
    if (const auto type = typeAt("insertInXArray", *attachment, path))
        checked.checkType(kCommitMutableStateComponent, "insertInXArray", *TypeXArray::cast(type)->elementType());
    _mutations->add(ValueOpcodeXArrayInsert::make(documentKey, path, beforePosition, newPosition));
    // Must follow the insert: it addresses the new position, which exists only once the insert has
    // been applied.
    _mutations->add(ValueOpcodeXArrayUpdate::make(documentKey, path, newPosition, value));
}

// The same opcode that completes an insertion, here for a position the caller already knows. The
// position is passed on without a check that the array holds it.
void CommitMutableState::updateInXArray(const std::shared_ptr<Attachment>& attachment,
                                        const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                        const UUId& position, const std::shared_ptr<Value>& value) {
    const ValueOpcodeKey documentKey = validate("updateInXArray", attachment, key);
    const Value& checked = checkNotNull(value, "updateInXArray");
    if (const auto type = typeAt("updateInXArray", *attachment, path))
        checked.checkType(kCommitMutableStateComponent, "updateInXArray", *TypeXArray::cast(type)->elementType());
    _mutations->add(ValueOpcodeXArrayUpdate::make(documentKey, path, position, value));
}

void CommitMutableState::removeInXArray(const std::shared_ptr<Attachment>& attachment,
                                        const std::shared_ptr<ValueKey>& key, const std::shared_ptr<Path>& path,
                                        const UUId& position) {
    const ValueOpcodeKey documentKey = validate("removeInXArray", attachment, key);
    // There is no value to compare, so the path is only checked for null and regularity; the type
    // it leads to is not resolved here.
    checkRegular("removeInXArray", path);
    _mutations->add(ValueOpcodeXArrayRemove::make(documentKey, path, position));
}

} // namespace Korvid
