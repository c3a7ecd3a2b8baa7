/*
 * Builds registries preloaded with the scalar types and answers questions about their content:
 * lookups by id or bare name, listings, id sets, containment and copies. Each kind of entry has
 * its own KindRegistry keyed by runtime id, and the single-kind lookups go straight to it. Lookups
 * and listings that span kinds visit the registries one after another, and that order shows in
 * their results. The any, any_concept and placeholder concept types are not among the entries make
 * loads, so the cross-kind lookups test for them separately.
 */
#include "Korvid_Definitions.h"

#include "Korvid_Attachment.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeAnyConcept.h"
#include "Korvid_TypeBlob.h"
#include "Korvid_TypeBlobId.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeCommitId.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVoid.h"

namespace Korvid {

namespace {

const std::string kDefinitionsComponent = "Korvid.Definitions";

// Lists the entries in the iteration order of the registry's container, with no dependency
// sorting; kinds that need such sorting go through dependencyOrder instead.
template <typename T>
std::vector<std::shared_ptr<T>> valuesOf(const KindRegistry<T>& registry) {
    std::vector<std::shared_ptr<T>> result;
    result.reserve(registry.entries.size());
    for (const auto& [runtimeId, entry] : registry.entries)
        result.push_back(entry);
    return result;
}

template <typename T>
std::set<UUId> keysOfInDefinitions(const KindRegistry<T>& registry) {
    std::set<UUId> result;
    // The end hint makes insertion cheap when ids arrive in ascending order; the set comes out the
    // same in any order.
    for (const auto& entry : registry.entries)
        result.insert(result.end(), entry.first);
    return result;
}

// Tells whether the ids of `other` all occur in `registry`; the argument order matters. With ids
// {1, 2, 3} in registry and {1, 3} in other it is true, and false the other way round. An empty
// `other` is always contained. Entries themselves are not compared.
template <typename T>
bool keysContained(const KindRegistry<T>& registry, const KindRegistry<T>& other) {
    for (const auto& entry : other.entries)
        if (registry.entries.find(entry.first) == registry.entries.end())
            return false;
    return true;
}

// Appends rather than returns, so that queryTypes can gather several kinds into one vector. Only
// the bare name is compared, so same-named types from different name spaces are all added.
template <typename T>
void appendNamed(std::vector<std::shared_ptr<Type>>& result, const KindRegistry<T>& registry,
                 const std::string& name) {
    for (const auto& [runtimeId, entry] : registry.entries)
        if (entry && entry->typeName().name() == name)
            result.push_back(entry);
}

} // namespace

Definitions::Definitions(Private)
    : _primitiveRegistry("TypePrimitive"),
      _conceptRegistry("TypeConcept"),
      _clubRegistry("TypeClub"),
      _enumerationRegistry("TypeEnumeration"),
      _structureRegistry("TypeStructure"),
      _attachmentRegistry("Attachment") {}

// The object is created inside a shared pointer from the start, which shared_from_this requires.
std::shared_ptr<Definitions> Definitions::make() {
    auto definitions = std::make_shared<Definitions>(Private{});
    // The types that queryPrimitive and checkPrimitive can find in a new registry. A scalar left
    // out here would be unknown to queryType as well.
    const std::shared_ptr<TypePrimitive> primitives[] = {
        TypeVoid::instance(),   TypeBool::instance(),     TypeUInt8::instance(),  TypeUInt16::instance(),
        TypeUInt32::instance(), TypeUInt64::instance(),   TypeInt8::instance(),   TypeInt16::instance(),
        TypeInt32::instance(),  TypeInt64::instance(),    TypeFloat::instance(),  TypeDouble::instance(),
        TypeBlobId::instance(), TypeCommitId::instance(), TypeUUId::instance(),   TypeString::instance(),
        TypeBlob::instance(),
    };
    for (const auto& primitive : primitives)
        definitions->_primitiveRegistry.entries.emplace(primitive->runtimeId(), primitive);
    return definitions;
}

std::shared_ptr<TypePrimitive> Definitions::queryPrimitive(const UUId& runtimeId) const {
    return _primitiveRegistry.query(runtimeId);
}

// Hands its own name down with the component, as the other check methods do; keep the literal in
// step when renaming a method.
std::shared_ptr<TypePrimitive> Definitions::checkPrimitive(const UUId& runtimeId) const {
    return _primitiveRegistry.check(kDefinitionsComponent, "checkPrimitive", runtimeId);
}

std::shared_ptr<TypeConcept> Definitions::queryConcept(const UUId& runtimeId) const {
    // Answered before the registry is consulted, so the placeholder needs no entry; checkConcept
    // does the same and therefore does not raise for this id.
    if (!runtimeId.isValid())
        return TypeConcept::invalid();
    return _conceptRegistry.query(runtimeId);
}

std::shared_ptr<TypeConcept> Definitions::checkConcept(const UUId& runtimeId) const {
    if (!runtimeId.isValid())
        return TypeConcept::invalid();
    return _conceptRegistry.check(kDefinitionsComponent, "checkConcept", runtimeId);
}

std::shared_ptr<TypeClub> Definitions::queryClub(const UUId& runtimeId) const {
    return _clubRegistry.query(runtimeId);
}

std::shared_ptr<TypeClub> Definitions::checkClub(const UUId& runtimeId) const {
    return _clubRegistry.check(kDefinitionsComponent, "checkClub", runtimeId);
}

std::shared_ptr<TypeEnumeration> Definitions::queryEnumeration(const UUId& runtimeId) const {
    return _enumerationRegistry.query(runtimeId);
}

std::shared_ptr<TypeEnumeration> Definitions::checkEnumeration(const UUId& runtimeId) const {
    return _enumerationRegistry.check(kDefinitionsComponent, "checkEnumeration", runtimeId);
}

std::shared_ptr<TypeStructure> Definitions::queryStructure(const UUId& runtimeId) const {
    return _structureRegistry.query(runtimeId);
}

std::shared_ptr<TypeStructure> Definitions::checkStructure(const UUId& runtimeId) const {
    return _structureRegistry.check(kDefinitionsComponent, "checkStructure", runtimeId);
}

std::shared_ptr<Attachment> Definitions::queryAttachment(const UUId& runtimeId) const {
    return _attachmentRegistry.query(runtimeId);
}

std::shared_ptr<Attachment> Definitions::checkAttachment(const UUId& runtimeId) const {
    return _attachmentRegistry.check(kDefinitionsComponent, "checkAttachment", runtimeId);
}

// Tries one kind after another and returns the first match. Attachments are not consulted, so an
// attachment's id gives null unless a type has it too.
std::shared_ptr<Type> Definitions::queryType(const UUId& runtimeId) const {
    if (auto found = _conceptRegistry.query(runtimeId))
        return found;
    if (runtimeId == TypeAnyConcept::instance()->runtimeId())
        return TypeAnyConcept::instance();
    // Needed because the first step asks the concept registry directly and so bypasses the
    // placeholder handling of queryConcept.
    if (runtimeId == TypeConcept::invalid()->runtimeId())
        return TypeConcept::invalid();
    if (auto found = _clubRegistry.query(runtimeId))
        return found;
    if (auto found = _enumerationRegistry.query(runtimeId))
        return found;
    if (auto found = _structureRegistry.query(runtimeId))
        return found;
    if (auto found = _primitiveRegistry.query(runtimeId))
        return found;
    if (runtimeId == TypeAny::instance()->runtimeId())
        return TypeAny::instance();
    return nullptr;
}

std::shared_ptr<Type> Definitions::checkType(const UUId& runtimeId) const {
    if (auto found = queryType(runtimeId))
        return found;
    throw TypeErrors::unregistered(kDefinitionsComponent, "checkType", runtimeId, "type");
}

void Definitions::requireAttachment(const std::string& component, const std::string& context,
                                    const UUId& runtimeId) const {
    // Uses contains instead of checkAttachment, which would raise under this class's component and
    // its own method name rather than the caller's.
    if (!_attachmentRegistry.contains(runtimeId))
        throw TypeErrors::unregistered(component, context, runtimeId, "attachment");
}

// Results come grouped by kind: scalars, concepts, clubs, enumerations, structures, then the three
// types tested singly. No match gives an empty vector.
std::vector<std::shared_ptr<Type>> Definitions::queryTypes(const std::string& name) const {
    std::vector<std::shared_ptr<Type>> result;
    appendNamed(result, _primitiveRegistry, name);
    appendNamed(result, _conceptRegistry, name);
    appendNamed(result, _clubRegistry, name);
    appendNamed(result, _enumerationRegistry, name);
    appendNamed(result, _structureRegistry, name);
    if (name == TypeAny::instance()->typeName().name())
        result.push_back(TypeAny::instance());
    if (name == TypeAnyConcept::instance()->typeName().name())
        result.push_back(TypeAnyConcept::instance());
    if (name == TypeConcept::invalid()->typeName().name())
        result.push_back(TypeConcept::invalid());
    return result;
}

std::vector<std::shared_ptr<TypeConcept>> Definitions::concepts() const {
    // The order is worked out anew on each call, so keep the result instead of calling this
    // repeatedly in a loop.
    return TypeConcept::dependencyOrder(_conceptRegistry.entries);
}

std::vector<std::shared_ptr<TypeClub>> Definitions::clubs() const {
    return valuesOf(_clubRegistry);
}

std::vector<std::shared_ptr<TypeEnumeration>> Definitions::enumerations() const {
    return valuesOf(_enumerationRegistry);
}

std::vector<std::shared_ptr<TypeStructure>> Definitions::structures() const {
    return TypeStructure::dependencyOrder(_structureRegistry.entries);
}

std::vector<std::shared_ptr<Attachment>> Definitions::attachments() const {
    return valuesOf(_attachmentRegistry);
}

std::vector<std::shared_ptr<Type>> Definitions::types() const {
    std::vector<std::shared_ptr<Type>> result;
    // Scalars and attachments are left out of both the count and the listing.
    result.reserve(_conceptRegistry.entries.size() + _clubRegistry.entries.size() +
                   _enumerationRegistry.entries.size() + _structureRegistry.entries.size());
    // The loop runs over the temporary vector that concepts() returns, so moving the pointers out
    // leaves the registry untouched.
    for (auto& entry : concepts())
        result.push_back(std::move(entry));
    for (const auto& entry : _clubRegistry.entries)
        result.push_back(entry.second);
    for (const auto& entry : _enumerationRegistry.entries)
        result.push_back(entry.second);
    for (auto& entry : structures())
        result.push_back(std::move(entry));
    return result;
}

std::set<UUId> Definitions::runtimeIds() const {
    // Starts from the concept ids and merges the other three kinds into the same set; attachment
    // ids have their own method.
    std::set<UUId> result = keysOfInDefinitions(_conceptRegistry);
    for (const auto& entry : _clubRegistry.entries)
        result.insert(entry.first);
    for (const auto& entry : _enumerationRegistry.entries)
        result.insert(entry.first);
    for (const auto& entry : _structureRegistry.entries)
        result.insert(entry.first);
    return result;
}

std::set<UUId> Definitions::conceptRuntimeIds() const { return keysOfInDefinitions(_conceptRegistry); }
std::set<UUId> Definitions::clubRuntimeIds() const { return keysOfInDefinitions(_clubRegistry); }
std::set<UUId> Definitions::enumerationRuntimeIds() const { return keysOfInDefinitions(_enumerationRegistry); }
std::set<UUId> Definitions::structureRuntimeIds() const { return keysOfInDefinitions(_structureRegistry); }
std::set<UUId> Definitions::attachmentRuntimeIds() const { return keysOfInDefinitions(_attachmentRegistry); }

// The question is put to each entry with `conceptType` as the argument, not the reverse. If B
// descends from A and C from B, asking for B gives B and C but not A. The result follows the
// registry's iteration order, not parent before child as in concepts().
std::vector<std::shared_ptr<TypeConcept>> Definitions::conceptMembers(
    const std::shared_ptr<TypeConcept>& conceptType) const {
    std::vector<std::shared_ptr<TypeConcept>> result;
    for (const auto& [runtimeId, entry] : _conceptRegistry.entries)
        if (entry->isMember(conceptType))
            result.push_back(entry);
    return result;
}

// Compares ids alone: a club counts as contained even if its copy in `other` has members that this
// one lacks. Scalars are skipped because make gives them to each registry. `other` must not be
// null.
bool Definitions::contains(const std::shared_ptr<const Definitions>& other) const {
    return keysContained(_conceptRegistry, other->_conceptRegistry) &&
           keysContained(_clubRegistry, other->_clubRegistry) &&
           keysContained(_enumerationRegistry, other->_enumerationRegistry) &&
           keysContained(_structureRegistry, other->_structureRegistry) &&
           keysContained(_attachmentRegistry, other->_attachmentRegistry);
}

std::shared_ptr<Definitions> Definitions::copy() const {
    auto result = make();
    // Replaces the scalars that make has just loaded with this registry's own entries.
    result->_primitiveRegistry.entries = _primitiveRegistry.entries;
    result->_conceptRegistry.entries = _conceptRegistry.entries;
    // Clubs cannot be assigned as a whole map like the other kinds, since that would share the
    // mutable objects. The target has no clubs yet, so each emplace starts from a free id.
    for (const auto& [runtimeId, club] : _clubRegistry.entries)
        result->_clubRegistry.entries.emplace(runtimeId, club->copy());
    result->_enumerationRegistry.entries = _enumerationRegistry.entries;
    result->_structureRegistry.entries = _structureRegistry.entries;
    result->_attachmentRegistry.entries = _attachmentRegistry.entries;
    // The lookup index is not carried over: `_index` in the copy is still null here, so the two
    // registries do not share one.
    return result;
}

} // namespace Korvid
