/*
 * Builds one map for each kind of declaration in a KTLDefinitions, then answers lookups from those
 * maps. The constructor does all the filling; the public methods are const and only read what it
 * left. The check methods go through the matching query methods and turn a null result into an
 * error that names the check. Type declarations also feed an index from bare name to the distinct
 * TypeNames bearing it, which is what `representation` consults to choose between the short and
 * the qualified text.
 */
#include "Korvid_KTLDefinitionsInspector.h"

#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_TypeErrors.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kKTLDefinitionsInspectorComponent = "Korvid.KTLDefinitionsInspector";

// Returns a shared owner rather than a reference into the map, with null as the one sign of a
// miss; the check methods depend on that null.
template <class Key, class T> std::shared_ptr<T> find(const std::map<Key, std::shared_ptr<T>>& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// A map iterates in ascending key order, so each key belongs at the end of the set, and the
// `end()` hint makes each insertion amortized constant time.
template <class Key, class T> std::set<Key> keysOf(const std::map<Key, std::shared_ptr<T>>& map) {
    std::set<Key> keys;
    for (const auto& entry : map)
        keys.insert(keys.end(), entry.first);
    return keys;
}

// Takes the finished result of a query, so lookup and failure stay apart. `context` is the name of
// the check method and goes into the error.
template <class T>
std::shared_ptr<T> requireTypeName(std::shared_ptr<T> found, const char* context, const TypeName& typeName) {
    if (!found)
        throw TypeErrors::unknownTypeNameId(kKTLDefinitionsInspectorComponent, context, typeName);
    return found;
}

// The uuid counterpart for the two sorts of pool. Both raise the same error, so `kind` is what
// tells them apart in it.
template <class T>
std::shared_ptr<T> requireUUId(std::shared_ptr<T> found, const char* context, const char* kind, const UUId& uuid) {
    if (!found)
        throw TypeErrors::unknownUUId(kKTLDefinitionsInspectorComponent, context, kind, uuid);
    return found;
}

} // namespace

// Neither `definitions` nor an entry of its lists may be null, as both are dereferenced here. The
// parameter has been moved from by the time the body runs, so the loops must read `_definitions`.
KTLDefinitionsInspector::KTLDefinitionsInspector(Private, std::shared_ptr<KTLDefinitions> definitions)
    : _definitions(std::move(definitions)) {
    for (const auto& declaration : _definitions->concepts) {
        // `emplace` leaves an existing entry alone. With two concepts of the same TypeName, the
        // first stays in the map and the second can be reached only through `definitions()`.
        _concepts.emplace(declaration->typeName(), declaration);
        registerTypeName(declaration->typeName());
    }
    for (const auto& declaration : _definitions->clubs) {
        _clubs.emplace(declaration->typeName(), declaration);
        registerTypeName(declaration->typeName());
    }
    for (const auto& declaration : _definitions->enumerations) {
        _enumerations.emplace(declaration->typeName(), declaration);
        registerTypeName(declaration->typeName());
    }
    for (const auto& declaration : _definitions->structures) {
        _structures.emplace(declaration->typeName(), declaration);
        registerTypeName(declaration->typeName());
    }
    // Attachments and pools are indexed without `registerTypeName`, so their names add no name
    // space and never make a type's bare name ambiguous.
    for (const auto& attachment : _definitions->attachments)
        _attachments.emplace(attachment->identifier(), attachment);
    for (const auto& pool : _definitions->functionPools)
        _functionPools.emplace(pool->uuid(), pool);
    for (const auto& pool : _definitions->attachmentFunctionPools)
        _attachmentFunctionPools.emplace(pool->uuid(), pool);
}

std::shared_ptr<KTLDefinitionsInspector> KTLDefinitionsInspector::make(std::shared_ptr<KTLDefinitions> definitions) {
    return std::make_shared<KTLDefinitionsInspector>(Private(), std::move(definitions));
}

// Both containers are sets, so registering a TypeName again, say for a concept and a structure
// that share it, changes nothing and still counts as one bearer of the name.
void KTLDefinitionsInspector::registerTypeName(const TypeName& typeName) {
    _nameSpaces.insert(typeName.nameSpace());
    _typeNamesByName[typeName.name()].insert(typeName);
}

// Each of these builds a new set on every call. Keep the result in a local before iterating: a
// `begin()` and an `end()` taken from two calls belong to different sets.
std::set<TypeName> KTLDefinitionsInspector::conceptTypeNames() const { return keysOf(_concepts); }
std::set<TypeName> KTLDefinitionsInspector::clubTypeNames() const { return keysOf(_clubs); }
std::set<TypeName> KTLDefinitionsInspector::enumerationTypeNames() const { return keysOf(_enumerations); }
std::set<TypeName> KTLDefinitionsInspector::structureTypeNames() const { return keysOf(_structures); }
std::set<std::string> KTLDefinitionsInspector::attachmentIdentifiers() const { return keysOf(_attachments); }
std::set<UUId> KTLDefinitionsInspector::functionPoolIds() const { return keysOf(_functionPools); }
std::set<UUId> KTLDefinitionsInspector::attachmentFunctionPoolIds() const { return keysOf(_attachmentFunctionPools); }

// Each query looks in the map of its own kind only: the TypeName of a structure gives null here,
// even though `representation` knows its name.
std::shared_ptr<KTLConcept> KTLDefinitionsInspector::queryConcept(const TypeName& typeName) const {
    return find(_concepts, typeName);
}
std::shared_ptr<KTLClub> KTLDefinitionsInspector::queryClub(const TypeName& typeName) const {
    return find(_clubs, typeName);
}
std::shared_ptr<KTLEnumeration> KTLDefinitionsInspector::queryEnumeration(const TypeName& typeName) const {
    return find(_enumerations, typeName);
}
std::shared_ptr<KTLStructure> KTLDefinitionsInspector::queryStructure(const TypeName& typeName) const {
    return find(_structures, typeName);
}
std::shared_ptr<KTLAttachment> KTLDefinitionsInspector::queryAttachment(const std::string& identifier) const {
    return find(_attachments, identifier);
}
std::shared_ptr<KTLFunctionPool> KTLDefinitionsInspector::queryFunctionPool(const UUId& uuid) const {
    return find(_functionPools, uuid);
}
std::shared_ptr<KTLAttachmentFunctionPool>
KTLDefinitionsInspector::queryAttachmentFunctionPool(const UUId& uuid) const {
    return find(_attachmentFunctionPools, uuid);
}

// The string passed as context repeats the method's name by hand, so a rename has to change both.
std::shared_ptr<KTLConcept> KTLDefinitionsInspector::checkConcept(const TypeName& typeName) const {
    return requireTypeName(queryConcept(typeName), "checkConcept", typeName);
}
std::shared_ptr<KTLClub> KTLDefinitionsInspector::checkClub(const TypeName& typeName) const {
    return requireTypeName(queryClub(typeName), "checkClub", typeName);
}
std::shared_ptr<KTLEnumeration> KTLDefinitionsInspector::checkEnumeration(const TypeName& typeName) const {
    return requireTypeName(queryEnumeration(typeName), "checkEnumeration", typeName);
}
std::shared_ptr<KTLStructure> KTLDefinitionsInspector::checkStructure(const TypeName& typeName) const {
    return requireTypeName(queryStructure(typeName), "checkStructure", typeName);
}
// Tests for the miss itself because the key is a plain string with an error of its own, which
// neither helper template can raise.
std::shared_ptr<KTLAttachment> KTLDefinitionsInspector::checkAttachment(const std::string& identifier) const {
    auto found = queryAttachment(identifier);
    if (!found)
        throw TypeErrors::unknownAttachmentIdentifier(kKTLDefinitionsInspectorComponent, "checkAttachment", identifier);
    return found;
}
std::shared_ptr<KTLFunctionPool> KTLDefinitionsInspector::checkFunctionPool(const UUId& uuid) const {
    return requireUUId(queryFunctionPool(uuid), "checkFunctionPool", "function pool", uuid);
}
std::shared_ptr<KTLAttachmentFunctionPool>
KTLDefinitionsInspector::checkAttachmentFunctionPool(const UUId& uuid) const {
    return requireUUId(queryAttachmentFunctionPool(uuid), "checkAttachmentFunctionPool", "attachment function pool",
                       uuid);
}

// Only the bare name is looked up. If `Point` is declared in one name space, its set has size 1
// and the result is `Point`; declared in two, the size is 2 and the qualified text is returned. A
// name that was never registered also gets the qualified text.
std::string KTLDefinitionsInspector::representation(const TypeName& typeName) const {
    const auto it = _typeNamesByName.find(typeName.name());
    if (it != _typeNamesByName.end() && it->second.size() == 1)
        return typeName.name();
    return typeName.representation();
}

} // namespace Korvid
