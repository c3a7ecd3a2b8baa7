/*
 * Merges one registry of declarations into another, cuts a smaller registry out of a larger one,
 * and compares registries by a digest of their runtime ids. The two extending methods work in two
 * phases: checks that throw on a conflict, then merges that fill gaps and report what was added.
 * The checks treat both registries as one and look for an id with two meanings or a name with two
 * ids. The merges skip ids that are present already, so they rely on the checks having run first.
 * Most declarations are shared between registries as objects, while clubs are copied because their
 * member lists can still grow.
 */
#include "Korvid_Definitions.h"

#include "Korvid_Attachment.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_HashSHA1.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypePrimitive.h"
#include "Korvid_TypeStructure.h"

#include <map>
#include <utility>

namespace Korvid {

namespace {

const std::string kDefinitionsExtendComponent = "Korvid.Definitions";

// Two distinct objects count as the same type when type code and runtime id agree, which lets
// registries that were built separately be merged. Members and fields are not compared here.
bool sameTypeInDefinitionsExtend(const std::shared_ptr<Type>& a, const std::shared_ptr<Type>& b) {
    return a == b || (a->typeCode() == b->typeCode() && a->runtimeId() == b->runtimeId());
}

using TypeNameBindings = std::map<TypeName, UUId>;

void bindTypeName(TypeNameBindings& bindings, const std::string& context, const TypeName& typeName,
                  const UUId& runtimeId) {
    // An existing binding is left alone by emplace, and `found` then points at it. With a name
    // bound to id 1, a second bind to 1 passes and a bind to 2 throws, reporting 1 as the earlier
    // id.
    auto [found, added] = bindings.emplace(typeName, runtimeId);
    if (!added && found->second != runtimeId)
        throw TypeErrors::typeNameDivergentRuntimeIds(kDefinitionsExtendComponent, context, typeName, found->second, runtimeId);
}

template <typename T>
void bindTypeNames(TypeNameBindings& bindings, const std::string& context, const KindRegistry<T>& registry) {
    for (const auto& [runtimeId, entry] : registry.entries)
        bindTypeName(bindings, context, entry->typeName(), runtimeId);
}

// Registers under each id of `other` that is missing here, sharing the
// object, and records the id.
template <typename T>
void mergeShared(KindRegistry<T>& registry, const KindRegistry<T>& other, std::set<UUId>& added) {
    for (const auto& [runtimeId, entry] : other.entries)
        if (registry.entries.emplace(runtimeId, entry).second)
            added.insert(runtimeId);
}

} // namespace

void Definitions::checkSharedRuntimeIds(const std::string& context,
                                        const std::shared_ptr<const Definitions>& other) const {
    // Taken once before the loop, so each id of this registry costs one set lookup instead of a
    // new listing of the other registry.
    const std::set<UUId> otherIds = other->runtimeIds();
    for (const auto& runtimeId : runtimeIds()) {
        if (otherIds.count(runtimeId) == 0)
            continue;
        auto here = checkType(runtimeId);
        auto there = other->checkType(runtimeId);
        if (!sameTypeInDefinitionsExtend(here, there))
            throw TypeErrors::typesShareRuntimeId(kDefinitionsExtendComponent, context, runtimeId, here, there);
    }
    // Attachments have their own comparison: type name, key type and document type must all agree
    // under a shared id. One object held by both registries passes at once.
    for (const auto& [runtimeId, here] : _attachmentRegistry.entries) {
        auto there = other->_attachmentRegistry.query(runtimeId);
        if (!there || here == there)
            continue;
        if (here->typeName() != there->typeName() || !sameTypeInDefinitionsExtend(here->keyType(), there->keyType()) ||
            !sameTypeInDefinitionsExtend(here->documentType(), there->documentType()))
            throw TypeErrors::attachmentsShareRuntimeId(kDefinitionsExtendComponent, context, runtimeId, here->description(),
                                                        there->description());
    }
}

void Definitions::checkTypeNameBindings(const std::string& context, const std::shared_ptr<const Definitions>& other,
                                        bool conceptsOnly) const {
    // One map serves all four kinds, so a concept and a structure with the same type name but
    // different ids clash as well.
    TypeNameBindings bindings;
    // This registry's own names go in first, of every kind even when only concepts come over,
    // because an incoming concept may collide with a club, enumeration or structure that is
    // already here.
    bindTypeNames(bindings, context, _conceptRegistry);
    bindTypeNames(bindings, context, _clubRegistry);
    bindTypeNames(bindings, context, _enumerationRegistry);
    bindTypeNames(bindings, context, _structureRegistry);
    bindTypeNames(bindings, context, other->_conceptRegistry);
    // With `conceptsOnly` the other registry's remaining kinds are not merged, so their names
    // cannot cause a clash here.
    if (conceptsOnly)
        return;
    bindTypeNames(bindings, context, other->_clubRegistry);
    bindTypeNames(bindings, context, other->_enumerationRegistry);
    bindTypeNames(bindings, context, other->_structureRegistry);
}

void Definitions::checkAttachmentBindings(const std::string& context,
                                          const std::shared_ptr<const Definitions>& other) const {
    // The key type's id is part of the lookup key: attachments of one name on two different key
    // types may coexist, while the same name on the same key type must have a single id.
    std::map<std::pair<TypeName, UUId>, UUId> bindings;
    for (const auto* registry : {&_attachmentRegistry, &other->_attachmentRegistry})
        for (const auto& [runtimeId, attachment] : registry->entries) {
            auto [found, added] =
                bindings.emplace(std::make_pair(attachment->typeName(), attachment->keyType()->runtimeId()), runtimeId);
            if (!added && found->second != runtimeId)
                throw TypeErrors::attachmentDivergentRuntimeIds(kDefinitionsExtendComponent, context, attachment->typeName().name(),
                                                                attachment->keyType(), found->second, runtimeId);
        }
}

void Definitions::checkNameSpaceBindings(const std::string& context, const std::shared_ptr<const Definitions>& other,
                                         bool conceptsOnly) const {
    // Two maps are needed to hold the binding one to one. A name seen with uuids 1 and 2 fails on
    // the first map; a uuid seen under the names A and B fails only on the second.
    std::map<std::string, UUId> uuidsByName;
    std::map<UUId, std::string> namesByUUId;
    // This registry contributes the name spaces of all its declarations in either mode; the flag
    // narrows only the other side.
    for (const auto& nameSpaces : {nameSpaces(false), other->nameSpaces(conceptsOnly)})
        for (const auto& nameSpace : nameSpaces) {
            if (nameSpace.isGlobal())
                continue;
            auto [byName, newName] = uuidsByName.emplace(nameSpace.name(), nameSpace.uuid());
            if (!newName && byName->second != nameSpace.uuid())
                throw TypeErrors::namespaceNameBoundToTwoUUIds(kDefinitionsExtendComponent, context, nameSpace.name(), byName->second,
                                                               nameSpace.uuid());
            auto [byUUId, newUUId] = namesByUUId.emplace(nameSpace.uuid(), nameSpace.name());
            if (!newUUId && byUUId->second != nameSpace.name())
                throw TypeErrors::namespaceUUIdBoundToTwoNames(kDefinitionsExtendComponent, context, nameSpace.uuid(), byUUId->second,
                                                               nameSpace.name());
        }
}

DefinitionsExtendInfo Definitions::extend(const std::shared_ptr<const Definitions>& other) {
    const std::string context = "extend";
    // Every check precedes the first merge, so a conflict throws before a declaration has been
    // added and no half-merged registry is left behind.
    checkSharedRuntimeIds(context, other);
    checkTypeNameBindings(context, other, false);
    checkAttachmentBindings(context, other);
    checkNameSpaceBindings(context, other, false);
    checkNameSpaceCycles(context, other, false);

    DefinitionsExtendInfo info;
    mergeShared(_conceptRegistry, other->_conceptRegistry, info.conceptRuntimeIds);
    for (const auto& [runtimeId, club] : other->_clubRegistry.entries) {
        auto registered = _clubRegistry.query(runtimeId);
        if (!registered) {
            // A copy keeps the two registries independent: sharing the object would let a later
            // enrolment here change the other registry's club too.
            _clubRegistry.entries[runtimeId] = club->copy();
            info.clubRuntimeIds.insert(runtimeId);
            continue;
        }
        // A club known to both sides ends up with the union of members. Given {A, B} here and {B,
        // C} there, only C is added and recorded; the club itself is not listed among the new
        // clubs.
        for (const auto& member : club->members())
            if (!registered->isMember(member)) {
                registered->addMember(member);
                info.addMembership(registered, member);
            }
    }
    mergeShared(_enumerationRegistry, other->_enumerationRegistry, info.enumerationRuntimeIds);
    mergeShared(_structureRegistry, other->_structureRegistry, info.structureRuntimeIds);
    mergeShared(_attachmentRegistry, other->_attachmentRegistry, info.attachmentRuntimeIds);
    // The merges write to the registries directly, past the entry-by-entry upkeep of the index, so
    // it has to be marked stale.
    invalidateIndex();
    return info;
}

std::set<UUId> Definitions::extendConcepts(const std::shared_ptr<const Definitions>& other) {
    const std::string context = "extendConcepts";
    // This check still spans all kinds, so a club or attachment whose shared id means something
    // else there stops the call, although only concepts would be merged.
    checkSharedRuntimeIds(context, other);
    checkTypeNameBindings(context, other, true);
    checkNameSpaceBindings(context, other, true);
    checkNameSpaceCycles(context, other, true);
    std::set<UUId> added;
    mergeShared(_conceptRegistry, other->_conceptRegistry, added);
    invalidateIndex();
    return added;
}

std::shared_ptr<Definitions> Definitions::extract(const std::shared_ptr<const DefinitionsCollector>& collector) const {
    // The collector must have been built on this very object, not on an equal one, since its ids
    // are looked up below with at(), which throws std::out_of_range for an id that is not
    // registered.
    if (collector->definitions().get() != this)
        throw TypeErrors::collectorNotUsed(kDefinitionsExtendComponent, "extract");
    auto result = make();
    // Primitives are taken over whole, whatever the collector gathered.
    result->_primitiveRegistry.entries = _primitiveRegistry.entries;
    for (const auto& runtimeId : collector->conceptRuntimeIds()) {
        // The placeholder concept is built in, never registered.
        if (!runtimeId.isValid())
            continue;
        result->_conceptRegistry.entries.emplace(runtimeId, _conceptRegistry.entries.at(runtimeId));
    }
    // Clubs are copied here for the same reason as in extend: enrolling a concept in the extract
    // must not alter the source.
    for (const auto& runtimeId : collector->clubRuntimeIds())
        result->_clubRegistry.entries.emplace(runtimeId, _clubRegistry.entries.at(runtimeId)->copy());
    for (const auto& runtimeId : collector->enumerationRuntimeIds())
        result->_enumerationRegistry.entries.emplace(runtimeId, _enumerationRegistry.entries.at(runtimeId));
    for (const auto& runtimeId : collector->structureRuntimeIds())
        result->_structureRegistry.entries.emplace(runtimeId, _structureRegistry.entries.at(runtimeId));
    for (const auto& runtimeId : collector->attachmentRuntimeIds())
        result->_attachmentRegistry.entries.emplace(runtimeId, _attachmentRegistry.entries.at(runtimeId));
    return result;
}

std::string Definitions::hexDigest() const {
    auto hashing = HashSHA1::make();
    auto hasher = StreamHasher::make(hashing);
    // The ordered set makes the digest independent of the order of registration and feeds an id
    // only once.
    std::set<UUId> ids = runtimeIds();
    for (const auto& entry : _attachmentRegistry.entries)
        ids.insert(entry.first);
    // Only ids reach the hash. Names, fields and club members are not written, so a difference in
    // those shows only if it also shows in an id.
    for (const auto& runtimeId : ids)
        hasher->writeUUId(runtimeId);
    return hashing->hexDigest();
}

// Equality means equal digests, hence the same set of ids, and not a comparison of the
// declarations one by one.
bool Definitions::isEqual(const std::shared_ptr<const Definitions>& other) const {
    return hexDigest() == other->hexDigest();
}

} // namespace Korvid
