// Gathers the definitions (enums, structures, concepts, clubs) that types and functions refer to.
#include "Korvid_DefinitionsCollector.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentFunction.h"
#include "Korvid_Definitions.h"
#include "Korvid_Function.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"

#include <utility>

namespace Korvid {

namespace {
// Finds the declared types that a type depends on by walking it recursively, recording their
// runtime ids and throwing when one is absent from the registry. The collect operations for
// prototypes, functions, descriptors and attachments all end in collectType, which recurses
// through containers and passes concepts and club members to collectConcept. The id sets also
// serve as visited marks for structures and clubs, so state carries over from one call to the
// next. In check-only mode the walk still goes through containers but ends at each declared type
// once it has been looked up.
const std::string kDefinitionsCollectorComponent = "Korvid.DefinitionsCollector";
} // namespace

DefinitionsCollector::DefinitionsCollector(Private, std::shared_ptr<const Definitions> definitions)
    : _definitions(std::move(definitions)) {}

std::shared_ptr<DefinitionsCollector> DefinitionsCollector::make(std::shared_ptr<const Definitions> definitions) {
    // std::make_shared needs a public constructor, so the constructor takes a Private tag instead.
    // Code outside the class cannot name that tag, which leaves the factories as the way in.
    return std::make_shared<DefinitionsCollector>(Private{}, std::move(definitions));
}

std::shared_ptr<DefinitionsCollector> DefinitionsCollector::makeChecker(
    std::shared_ptr<const Definitions> definitions) {
    auto checker = make(std::move(definitions));
    // The flag must be set before the first collect call, since collectType and collectConcept
    // read it to decide whether to descend.
    checker->_checkOnly = true;
    return checker;
}

void DefinitionsCollector::collectType(const std::string& context, const std::shared_ptr<Type>& type) {
    // The type is dereferenced at once, so it must not be null. The handlers also capture the
    // shared pointer, because the concept case has to pass on ownership and the others read the
    // runtime id from it.
    visitType(*type, Overloaded{
        // Scalars and arrays name no definition.
        [](const PrimitiveType auto&) {},
        [](const TypeOfCategory<TypeCategory::Array> auto&) {},
        [&](const TypeTuple& tuple) {
            for (const auto& member : tuple.types())
                collectType(context, member);
        },
        [&](const TypeVariant& variant) {
            for (const auto& member : variant.types())
                collectType(context, member);
        },
        [&](const TypeOptional& optional) { collectType(context, optional.elementType()); },
        [&](const TypeVector& vector) { collectType(context, vector.elementType()); },
        [&](const TypeSet& set) { collectType(context, set.elementType()); },
        [&](const TypeXArray& xarray) { collectType(context, xarray.elementType()); },
        [&](const TypeKey& key) { collectType(context, key.elementType()); },
        [&](const TypeMap& map) {
            collectType(context, map.keyType());
            collectType(context, map.elementType());
        },
        [&](const TypeAny&) {
            // An any may hold whatever is registered, so the registry's whole id sets are taken
            // over without a walk. This happens once: definitions registered afterwards are not
            // brought in by a later any. Attachment ids are left as they are.
            if (!_hasAny && !_checkOnly) {
                _conceptRuntimeIds = _definitions->conceptRuntimeIds();
                _clubRuntimeIds = _definitions->clubRuntimeIds();
                _enumerationRuntimeIds = _definitions->enumerationRuntimeIds();
                _structureRuntimeIds = _definitions->structureRuntimeIds();
                _hasAny = true;
            }
        },
        [&](const TypeEnumeration&) {
            // No visited check is needed here, as an enumeration leads to no further type and
            // inserting a known id changes nothing.
            if (!_definitions->queryEnumeration(type->runtimeId()))
                throw TypeErrors::unregistered(kDefinitionsCollectorComponent, context, type->runtimeId(), "enum");
            _enumerationRuntimeIds.insert(type->runtimeId());
        },
        [&](const TypeStructure&) {
            // A structure met before had its fields walked then; walking them
            // again would make nested diamonds exponential.
            if (_structureRuntimeIds.count(type->runtimeId()) != 0)
                return;
            // The fields walked below are those of the registry's structure with this id, not
            // those of the object passed in.
            auto structure = _definitions->queryStructure(type->runtimeId());
            if (!structure)
                throw TypeErrors::unregistered(kDefinitionsCollectorComponent, context, type->runtimeId(), "struct");
            // The id goes in before the fields are walked, so a further mention met during that
            // walk ends at the check above.
            _structureRuntimeIds.insert(type->runtimeId());
            if (_checkOnly)
                return;
            for (const auto& field : structure->fields())
                collectType(context, field->type());
        },
        [&](const TypeConcept&) { collectConcept(context, std::static_pointer_cast<TypeConcept>(type)); },
        [&](const TypeClub&) {
            // A club already recorded is not walked again, so a member enrolled later is not
            // picked up when the same collector meets the club once more.
            if (_clubRuntimeIds.count(type->runtimeId()) != 0)
                return;
            auto club = _definitions->queryClub(type->runtimeId());
            if (!club)
                throw TypeErrors::unregistered(kDefinitionsCollectorComponent, context, type->runtimeId(), "club");
            _clubRuntimeIds.insert(type->runtimeId());
            if (_checkOnly)
                return;
            for (const auto& member : club->members())
                collectConcept(context, member);
        },
        [&](const TypeAnyConcept&) {
            // Unlike any, this adds to the concept ids by walking each concept, and leaves clubs,
            // enumerations and structures alone. The flag is set last, so a walk cut short by a
            // throw is repeated next time.
            if (!_hasAnyConcept && !_checkOnly) {
                for (const auto& conceptType : _definitions->concepts())
                    collectConcept(context, conceptType);
                _hasAnyConcept = true;
            }
        },
        [&](StrayType) { throw PanicErrors::unhandledType(kDefinitionsCollectorComponent, "collectType", type); },
    });
}

void DefinitionsCollector::collectConcept(const std::string& context,
                                          const std::shared_ptr<TypeConcept>& conceptType) {
    // The whole parent chain; the registry answers the placeholder for the
    // nil id, so keys of it are accepted.
    for (auto current = conceptType; current; current = current->parent()) {
        // For a concept C with parent B and grandparent A, a full collector looks up and records
        // C, B and A in that order. A checker stops after C.
        if (!_definitions->queryConcept(current->runtimeId()))
            throw TypeErrors::unregistered(kDefinitionsCollectorComponent, context, current->runtimeId(), "concept");
        _conceptRuntimeIds.insert(current->runtimeId());
        if (_checkOnly)
            return;
    }
}

void DefinitionsCollector::collectTypes(const std::string& context, const std::vector<std::shared_ptr<Type>>& types) {
    for (const auto& type : types)
        collectType(context, type);
}

void DefinitionsCollector::collectStructureDescriptor(const std::string& context,
                                                      const TypeStructureDescriptor& descriptor) {
    for (const auto& field : descriptor.fields())
        collectType(context, field->type());
}

void DefinitionsCollector::collectPrototype(const std::string& context, const FunctionPrototype& prototype) {
    // Parameters are pairs whose second part is the type. The order decides which missing type is
    // reported when several are absent.
    for (const auto& parameter : prototype.parameters())
        collectType(context, parameter.second);
    collectType(context, prototype.returnType());
}

void DefinitionsCollector::collectPrototypes(const std::string& context,
                                             const std::vector<std::shared_ptr<FunctionPrototype>>& prototypes) {
    for (const auto& prototype : prototypes)
        collectPrototype(context, *prototype);
}

void DefinitionsCollector::collectFunctions(const std::string& context,
                                            const std::vector<std::shared_ptr<Function>>& functions) {
    // Just the prototype is read, so nothing about the function itself ends up in the sets.
    for (const auto& function : functions)
        collectPrototype(context, *function->prototype());
}

void DefinitionsCollector::collectAttachmentFunctions(
    const std::string& context, const std::vector<std::shared_ptr<AttachmentFunction>>& functions) {
    for (const auto& function : functions)
        collectPrototype(context, *function->prototype());
}

void DefinitionsCollector::collectAttachment(const std::string& context, const Attachment& attachment) {
    collectType(context, attachment.keyType());
    collectType(context, attachment.documentType());
    // Reached once both types have passed, so an attachment with an unregistered key or document
    // type leaves no id of its own behind.
    _attachmentRuntimeIds.insert(attachment.runtimeId());
}

void DefinitionsCollector::collectAttachments(const std::string& context,
                                              const std::vector<std::shared_ptr<Attachment>>& attachments) {
    for (const auto& attachment : attachments)
        collectAttachment(context, *attachment);
}

} // namespace Korvid

namespace Korvid {

std::shared_ptr<DefinitionsCollector> Definitions::collector() const {
    // shared_from_this needs the registry to be owned by a shared_ptr already. The collector
    // shares that ownership and keeps the registry alive.
    return DefinitionsCollector::make(shared_from_this());
}

} // namespace Korvid
