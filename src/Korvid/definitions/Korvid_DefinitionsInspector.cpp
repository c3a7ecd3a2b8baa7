/*
 * Builds name-keyed maps from a registry's id-based lists once, at construction, and answers
 * lookups from them. Each kind of type has its own map, while all kinds feed one shared table from
 * bare name to full type names, which decides whether a name can be written without its name
 * space. The query methods report a miss as null, and the check methods wrap them and throw
 * instead. Declarations registered later stay invisible to the lookups until a new inspector is
 * made.
 */
#include "Korvid_DefinitionsInspector.h"

#include "Korvid_Attachment.h"
#include "Korvid_Definitions.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeStructure.h"

#include <utility>

namespace Korvid {

namespace {

const std::string kDefinitionsInspectorComponent = "Korvid.DefinitionsInspector";

// A map iterates in ascending key order, so the end of the set is the right hint for each
// insertion and the copy takes linear time.
template <typename K, typename T>
std::set<K> keysOfInDefinitionsInspector(const std::map<K, T>& map) {
    std::set<K> keys;
    for (const auto& entry : map)
        keys.insert(keys.end(), entry.first);
    return keys;
}

// `T` is a shared pointer here, so null can stand for a miss; the map is never changed by a
// lookup.
template <typename K, typename T>
T lookUp(const std::map<K, T>& map, const K& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

// The body reads `_definitions` and not the parameter, which has already been moved from. A type
// name is indexed only if its entry was accepted into the map of its kind.
DefinitionsInspector::DefinitionsInspector(Private, std::shared_ptr<Definitions> definitions)
    : _definitions(std::move(definitions)) {
    // The first entry under a name stays; the lists come in the registry's
    // orders, so which one that is never depends on the inspector.
    for (const auto& conceptType : _definitions->concepts())
        if (_concepts.emplace(conceptType->typeName(), conceptType).second)
            indexTypeName(conceptType->typeName());
    // Kinds do not compete for a name: a club and a concept with the same type name each stay
    // reachable through their own map.
    for (const auto& club : _definitions->clubs())
        if (_clubs.emplace(club->typeName(), club).second)
            indexTypeName(club->typeName());
    for (const auto& enumeration : _definitions->enumerations())
        if (_enumerations.emplace(enumeration->typeName(), enumeration).second)
            indexTypeName(enumeration->typeName());
    for (const auto& structure : _definitions->structures())
        if (_structures.emplace(structure->typeName(), structure).second)
            indexTypeName(structure->typeName());
    // Attachments come in id order: of two with one identifier the smaller id wins.
    for (const auto& attachment : _definitions->attachments())
        _attachments.emplace(attachment->identifier(), attachment);
}

std::shared_ptr<DefinitionsInspector> DefinitionsInspector::make(const std::shared_ptr<Definitions>& definitions) {
    return std::make_shared<DefinitionsInspector>(Private{}, definitions);
}

// The sets hold distinct type names, not declarations. Point in name spaces A and B makes two
// entries under Point, whereas one type name used by both a club and a concept makes one and
// remains unambiguous.
void DefinitionsInspector::indexTypeName(const TypeName& typeName) {
    _nameSpaces.insert(typeName.nameSpace());
    _bareNames[typeName.name()].insert(typeName);
}

std::set<TypeName> DefinitionsInspector::conceptTypeNames() const { return keysOfInDefinitionsInspector(_concepts); }

std::shared_ptr<TypeConcept> DefinitionsInspector::queryConcept(const TypeName& typeName) const {
    return lookUp(_concepts, typeName);
}

// Relies on query giving null for a miss; the other check methods follow the same pattern, each
// passing its own name to the error.
std::shared_ptr<TypeConcept> DefinitionsInspector::checkConcept(const TypeName& typeName) const {
    if (auto found = queryConcept(typeName))
        return found;
    throw TypeErrors::unknownTypeNameId(kDefinitionsInspectorComponent, "checkConcept", typeName);
}

std::set<TypeName> DefinitionsInspector::clubTypeNames() const { return keysOfInDefinitionsInspector(_clubs); }

std::shared_ptr<TypeClub> DefinitionsInspector::queryClub(const TypeName& typeName) const {
    return lookUp(_clubs, typeName);
}

std::shared_ptr<TypeClub> DefinitionsInspector::checkClub(const TypeName& typeName) const {
    if (auto found = queryClub(typeName))
        return found;
    throw TypeErrors::unknownTypeNameId(kDefinitionsInspectorComponent, "checkClub", typeName);
}

std::set<TypeName> DefinitionsInspector::enumerationTypeNames() const { return keysOfInDefinitionsInspector(_enumerations); }

std::shared_ptr<TypeEnumeration> DefinitionsInspector::queryEnumeration(const TypeName& typeName) const {
    return lookUp(_enumerations, typeName);
}

std::shared_ptr<TypeEnumeration> DefinitionsInspector::checkEnumeration(const TypeName& typeName) const {
    if (auto found = queryEnumeration(typeName))
        return found;
    throw TypeErrors::unknownTypeNameId(kDefinitionsInspectorComponent, "checkEnumeration", typeName);
}

std::set<TypeName> DefinitionsInspector::structureTypeNames() const { return keysOfInDefinitionsInspector(_structures); }

std::shared_ptr<TypeStructure> DefinitionsInspector::queryStructure(const TypeName& typeName) const {
    return lookUp(_structures, typeName);
}

std::shared_ptr<TypeStructure> DefinitionsInspector::checkStructure(const TypeName& typeName) const {
    if (auto found = queryStructure(typeName))
        return found;
    throw TypeErrors::unknownTypeNameId(kDefinitionsInspectorComponent, "checkStructure", typeName);
}

// Attachments with the same identifier appear once, as only the first was kept.
std::set<std::string> DefinitionsInspector::attachmentIdentifiers() const { return keysOfInDefinitionsInspector(_attachments); }

std::shared_ptr<Attachment> DefinitionsInspector::queryAttachment(const std::string& identifier) const {
    return lookUp(_attachments, identifier);
}

std::shared_ptr<Attachment> DefinitionsInspector::checkAttachment(const std::string& identifier) const {
    if (auto found = queryAttachment(identifier))
        return found;
    throw TypeErrors::unknownAttachmentIdentifier(kDefinitionsInspectorComponent, "checkAttachment", identifier);
}

std::string DefinitionsInspector::representation(const TypeName& typeName) const {
    // Only the count matters: a name no inspected type carries is qualified,
    // and so is one that two or more carry.
    auto found = _bareNames.find(typeName.name());
    // The name space of the argument plays no part in the choice. With A::Point alone inspected
    // the answer is the bare Point; once B::Point is inspected too, both are written in full.
    if (found != _bareNames.end() && found->second.size() == 1)
        return typeName.name();
    return typeName.representation();
}

// Expects the attachment to be registered itself, so it accounts for one match and the second
// match is what makes it ambiguous.
bool DefinitionsInspector::isAttachmentAmbiguous(const std::shared_ptr<Attachment>& attachment) const {
    const TypeName& typeName = attachment->typeName();
    const std::string& keyName = attachment->keyTypeName().name();
    int count = 0;
    for (const auto& registered : _definitions->attachments()) {
        // The attachment's own name space is compared by uuid, but the key type by bare name only:
        // the same attachment name on keys A::User and B::User counts as two matches.
        if (registered->typeName().nameSpace().uuid() != typeName.nameSpace().uuid() ||
            registered->typeName().name() != typeName.name() || registered->keyTypeName().name() != keyName)
            continue;
        // Two matches settle the answer, so the rest of the list is not visited.
        if (++count == 2)
            return true;
    }
    return false;
}

} // namespace Korvid
