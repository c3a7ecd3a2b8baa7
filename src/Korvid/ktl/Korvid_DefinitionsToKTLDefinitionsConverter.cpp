// Turns a registry of definitions back into the KTL model (declarations, attachments, function pools).
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"

#include "Korvid_Attachment.h"
#include "Korvid_AttachmentFunctionPool.h"
#include "Korvid_AttachmentMutatingFunction.h"
#include "Korvid_Definitions.h"
#include "Korvid_DefinitionsCollector.h"
#include "Korvid_Function.h"
#include "Korvid_FunctionPool.h"
#include "Korvid_FunctionPrototype.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLAttachmentFunctionPool.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLFunctionPool.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeVisit.h"

#include <utility>

namespace Korvid {

namespace {

// Names the component in the refusal of a key type; the pool collections pass collectContext()
// instead.
const std::string kDefinitionsToKTLDefinitionsConverterComponent = "Korvid.DefinitionsToKTLDefinitionsConverter";

// The context of the pool collections; built once, on first use.
const std::string& collectContext() {
    static const std::string context = "Korvid.DefinitionsToKTLDefinitions.convert";
    return context;
}

// Gives one result per source, in the same order, and an empty list for an empty one. Callers name
// Result, while Source and Convert are deduced from the arguments. If `convert` throws, the
// partial list is dropped and the exception goes on to the caller.
template <class Result, class Source, class Convert>
std::vector<std::shared_ptr<Result>> convertAll(const std::vector<std::shared_ptr<Source>>& sources,
                                                const Convert& convert) {
    std::vector<std::shared_ptr<Result>> results;
    results.reserve(sources.size());
    for (const auto& source : sources)
        results.push_back(convert(source));
    return results;
}

} // namespace

std::shared_ptr<KTLDefinitions>
DefinitionsToKTLDefinitionsConverter::convert(const std::shared_ptr<Definitions>& definitions) {
    auto result = KTLDefinitions::make();
    convertDefinitions(definitions, *result);
    return result;
}

// Assigns the five declaration lists and leaves the pool lists alone, so the callers can append
// their pools to the same object. The lists are set one after another: a throw midway leaves the
// earlier ones filled, but the callers here own the target and drop it with the exception.
void DefinitionsToKTLDefinitionsConverter::convertDefinitions(const std::shared_ptr<Definitions>& definitions,
                                                              KTLDefinitions& ktlDefinitions) {
    // The converters are passed by address and their type is deduced, so these names must have a
    // single overload each. A second convertConcept, for example, would make `&convertConcept`
    // ambiguous and this call would no longer compile.
    ktlDefinitions.concepts = convertAll<KTLConcept>(definitions->concepts(), &convertConcept);
    ktlDefinitions.clubs = convertAll<KTLClub>(definitions->clubs(), &convertClub);
    ktlDefinitions.enumerations = convertAll<KTLEnumeration>(definitions->enumerations(), &convertEnumeration);
    ktlDefinitions.structures = convertAll<KTLStructure>(definitions->structures(), &convertStructure);
    ktlDefinitions.attachments = convertAll<KTLAttachment>(definitions->attachments(), &convertAttachment);
}

// Works in three steps: the collector gathers what the prototypes use, extract reduces the
// registry to that selection, and the reduced registry takes the same path as a whole one. The
// pool itself is converted from the original object, not from the extract.
std::shared_ptr<KTLDefinitions>
DefinitionsToKTLDefinitionsConverter::convertFunctionPool(const std::shared_ptr<FunctionPool>& pool,
                                                          const std::shared_ptr<Definitions>& definitions) {
    auto collector = definitions->collector();
    // Must run before extract, which takes its selection from the collector.
    collector->collectFunctions(collectContext(), pool->functions());
    auto result = KTLDefinitions::make();
    convertDefinitions(definitions->extract(collector), *result);
    result->functionPools.push_back(convertPool(pool));
    return result;
}

// Follows the same steps as convertFunctionPool, but collects through collectAttachmentFunctions
// and puts the pool in attachmentFunctionPools.
std::shared_ptr<KTLDefinitions>
DefinitionsToKTLDefinitionsConverter::convertAttachmentFunctionPool(const std::shared_ptr<AttachmentFunctionPool>& pool,
                                                                    const std::shared_ptr<Definitions>& definitions) {
    auto collector = definitions->collector();
    collector->collectAttachmentFunctions(collectContext(), pool->functions());
    auto result = KTLDefinitions::make();
    convertDefinitions(definitions->extract(collector), *result);
    result->attachmentFunctionPools.push_back(convertAttachmentPool(pool));
    return result;
}

// No collector is used here, so types that no pool mentions are converted too. The registry and
// the pool pointers must not be null, as they are read without a test.
std::shared_ptr<KTLDefinitions> DefinitionsToKTLDefinitionsConverter::convertService(const Service& service) {
    auto result = KTLDefinitions::make();
    convertDefinitions(service.definitions, *result);
    for (const auto& pool : service.functionPools)
        result->functionPools.push_back(convertPool(pool));
    for (const auto& pool : service.attachmentFunctionPools)
        result->attachmentFunctionPools.push_back(convertAttachmentPool(pool));
    return result;
}

// The parent becomes a reference by type name, not a nested declaration, so concepts can be
// converted in any order. A concept without a parent passes a null reference on.
std::shared_ptr<KTLConcept>
DefinitionsToKTLDefinitionsConverter::convertConcept(const std::shared_ptr<TypeConcept>& conceptType) {
    std::shared_ptr<KTLTypeReference> parent;
    if (conceptType->parent())
        parent = KTLTypeReference::make(conceptType->parent()->typeName(), KTLTypeReferenceDomain::Concept);
    return KTLConcept::make(conceptType->typeName(), std::move(parent), conceptType->documentation(),
                            conceptType->runtimeId());
}

// Members are concepts and become references by name, in the club's order; their declarations come
// from the registry's own list of concepts.
std::shared_ptr<KTLClub> DefinitionsToKTLDefinitionsConverter::convertClub(const std::shared_ptr<TypeClub>& club) {
    auto members = convertAll<KTLTypeReference>(club->members(), [](const std::shared_ptr<TypeConcept>& member) {
        return KTLTypeReference::make(member->typeName(), KTLTypeReferenceDomain::Concept);
    });
    return KTLClub::make(club->typeName(), std::move(members), club->documentation(), club->runtimeId());
}

// A case carries over its name and documentation only, and its place in the list follows the
// source order.
std::shared_ptr<KTLEnumeration>
DefinitionsToKTLDefinitionsConverter::convertEnumeration(const std::shared_ptr<TypeEnumeration>& enumeration) {
    auto cases = convertAll<KTLEnumerationCase>(enumeration->cases(), [](const auto& enumerationCase) {
        return KTLEnumerationCase::make(enumerationCase->name(), enumerationCase->documentation());
    });
    return KTLEnumeration::make(enumeration->typeName(), std::move(cases), enumeration->documentation(),
                                enumeration->runtimeId());
}

std::shared_ptr<KTLStructure>
DefinitionsToKTLDefinitionsConverter::convertStructure(const std::shared_ptr<TypeStructure>& structure) {
    auto fields = convertAll<KTLStructureField>(structure->fields(), [](const auto& field) {
        // Converted in a statement of its own, so it comes before the default value. Function
        // arguments are evaluated in no fixed order, and with both inside the call either failure
        // could surface first.
        auto type = convertType(field->type());
        return KTLStructureField::make(field->name(), std::move(type), convertValue(field->defaultValue()),
                                       field->documentation());
    });
    return KTLStructure::make(structure->typeName(), std::move(fields), structure->documentation(),
                              structure->runtimeId());
}

std::shared_ptr<KTLAttachment>
DefinitionsToKTLDefinitionsConverter::convertAttachment(const std::shared_ptr<Attachment>& attachment) {
    // Done first, so an unsupported key type is reported before the document type is converted.
    auto key = convertKeyType(attachment->keyType());
    return KTLAttachment::make(attachment->typeName(), std::move(key), convertType(attachment->documentType()),
                               attachment->documentation(), attachment->runtimeId());
}

// Maps a key type to a reference: a concept or a club by its name and domain, the any-concept type
// to the shared keyword reference. An attachment keyed by a string ends in
// unsupportedAttachmentKeyType, with the type's description in the error.
std::shared_ptr<KTLTypeReference>
DefinitionsToKTLDefinitionsConverter::convertKeyType(const std::shared_ptr<Type>& keyType) {
    using Reference = std::shared_ptr<KTLTypeReference>;
    // Declared to return a Reference although it only throws, so the refusing arms below can
    // return its call and keep the same result type as the others.
    const auto unsupported = [&]() -> Reference {
        throw KTLConvertErrors::unsupportedAttachmentKeyType(kDefinitionsToKTLDefinitionsConverterComponent, "convertKeyType", keyType->description());
    };
    return visitType(*keyType, Overloaded{
        [](const TypeConcept& conceptType) -> Reference {
            return KTLTypeReference::make(conceptType.typeName(), KTLTypeReferenceDomain::Concept);
        },
        [](const TypeClub& club) -> Reference {
            return KTLTypeReference::make(club.typeName(), KTLTypeReferenceDomain::Club);
        },
        [](const TypeAnyConcept&) -> Reference { return KTLTypeReference::typeAnyConcept(); },
        // Only concept-like types key an attachment.
        [&](const TypeOfCategory<TypeCategory::Void, TypeCategory::Bool, TypeCategory::Integer, TypeCategory::Real,
                                 TypeCategory::Identifier, TypeCategory::String, TypeCategory::Blob,
                                 TypeCategory::Array, TypeCategory::Container, TypeCategory::Declared,
                                 TypeCategory::Key> auto&) -> Reference { return unsupported(); },
        [&](StrayType) -> Reference { return unsupported(); },
    });
}

// Parameters keep their order, since they are matched to their types pair by pair. They are all
// converted before the return type, so a failing parameter is reported first.
std::shared_ptr<KTLFunctionPrototype>
DefinitionsToKTLDefinitionsConverter::convertPrototype(const std::shared_ptr<FunctionPrototype>& prototype) {
    KTLFunctionPrototype::Parameters parameters;
    parameters.reserve(prototype->parameters().size());
    for (const auto& [name, type] : prototype->parameters())
        parameters.emplace_back(name, convertType(type));
    return KTLFunctionPrototype::make(prototype->name(), std::move(parameters), convertType(prototype->returnType()));
}

// The id is copied from the pool, so the result keeps the identity of its source. An overload of
// the same name takes remote pools; the pointer type selects between them.
std::shared_ptr<KTLFunctionPool>
DefinitionsToKTLDefinitionsConverter::convertPool(const std::shared_ptr<FunctionPool>& pool) {
    // In the order the pool gives its functions; not sorted.
    auto functions = convertAll<KTLFunction>(pool->functions(), [](const std::shared_ptr<Function>& function) {
        return KTLFunction::make(convertPrototype(function->prototype()), function->documentation());
    });
    return KTLFunctionPool::make(pool->uuid(), pool->name(), std::move(functions), pool->documentation());
}

std::shared_ptr<KTLAttachmentFunctionPool>
DefinitionsToKTLDefinitionsConverter::convertAttachmentPool(const std::shared_ptr<AttachmentFunctionPool>& pool) {
    auto functions =
        convertAll<KTLAttachmentFunction>(pool->functions(), [](const std::shared_ptr<AttachmentFunction>& function) {
            // Whether a function mutates is read from its dynamic type. The cast gives null for
            // other kinds of attachment function, which become non-mutable, while classes derived
            // from AttachmentMutatingFunction count as mutable.
            const bool isMutable = dynamic_cast<const AttachmentMutatingFunction*>(function.get()) != nullptr;
            return KTLAttachmentFunction::make(isMutable, convertPrototype(function->prototype()),
                                               function->documentation());
        });
    return KTLAttachmentFunctionPool::make(pool->uuid(), pool->name(), std::move(functions), pool->documentation());
}

} // namespace Korvid
