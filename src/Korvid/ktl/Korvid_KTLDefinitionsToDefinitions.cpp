// Turns KTL definitions into a registry of definitions.
#include "Korvid_KTLDefinitionsToDefinitions.h"

#include "Korvid_Definitions.h"
#include "Korvid_KTLAttachment.h"
#include "Korvid_KTLClub.h"
#include "Korvid_KTLConcept.h"
#include "Korvid_KTLConceptSorter.h"
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLDefinitions.h"
#include "Korvid_KTLEnumeration.h"
#include "Korvid_KTLKeywords.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLStructure.h"
#include "Korvid_KTLStructureSorter.h"
#include "Korvid_KTLTypeVisit.h"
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
#include "Korvid_TypeEnumerationDescriptor.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeFloat.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeInt16.h"
#include "Korvid_TypeInt32.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeInt8.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureDescriptor.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUInt16.h"
#include "Korvid_TypeUInt32.h"
#include "Korvid_TypeUInt64.h"
#include "Korvid_TypeUInt8.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeVoid.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_Value.h"

#include <utility>
#include <vector>

namespace Korvid {

namespace {

// Fills a Definitions registry from KTL declarations, resolving references between them by name.
// The static convert makes a short-lived converter, seeds its map from type name to type with the
// primitives, and then makes one pass for each sort of declaration. A pass that creates types also
// enters them in the map, and later passes look them up there, so the order of the passes carries
// the dependencies. Type expressions are rebuilt recursively down to their references, which use
// the same map. A name that is not in the map yet raises an error and ends the conversion.
const std::string kKTLDefinitionsToDefinitionsComponent = "Korvid.KTLDefinitionsToDefinitions";

} // namespace

// The registry starts empty and belongs to this converter until convert returns it.
KTLDefinitionsToDefinitions::KTLDefinitionsToDefinitions(std::shared_ptr<KTLDefinitions> ktlDefinitions)
    : _ktlDefinitions(std::move(ktlDefinitions)), _definitions(Definitions::make()) {}

// The primitives must be registered before run, because a field of a primitive type is looked up
// in the same map as a declared type. The converter is a local, so an exception from either step
// destroys it and the caller receives nothing.
std::shared_ptr<Definitions>
KTLDefinitionsToDefinitions::convert(const std::shared_ptr<KTLDefinitions>& ktlDefinitions) {
    KTLDefinitionsToDefinitions converter(ktlDefinitions);
    converter.registerPrimitiveTypes();
    converter.run();
    return converter._definitions;
}

void KTLDefinitionsToDefinitions::registerPrimitiveTypes() {
    // The keyword scalars of the table, void to blob, each under its keyword.
    for (unsigned code = 0; code < typeKindCount; ++code) {
        // The cast relies on the type codes running without a gap from 0 to typeKindCount - 1.
        const auto kind = static_cast<TypeCode>(code);
        // The keyword is dereferenced unchecked on the next line, so each kind that isPrimitive
        // accepts must have one. The test also keeps the composite kinds out of the map.
        if (TypeHelper::isPrimitive(kind))
            _registeredTypes.emplace(TypeName(*typeKindKeyword(kind)), TypeHelper::keywordType(kind));
    }
}

// Finds a type by its full TypeName, namespace included. A miss throws instead of returning null,
// so callers use the result without a check.
std::shared_ptr<Type> KTLDefinitionsToDefinitions::registeredType(const TypeName& typeName) const {
    const auto it = _registeredTypes.find(typeName);
    if (it == _registeredTypes.end())
        throw TypeErrors::unknownTypeNameId(kKTLDefinitionsToDefinitionsComponent, "registeredType", typeName);
    return it->second;
}

void KTLDefinitionsToDefinitions::run() {
    // Sorting matters because the parent is fetched from the map: if B extends A, A must have been
    // entered before B is reached, whatever their order in the source.
    for (const auto& declaration : KTLConceptSorter(_ktlDefinitions).sorted()) {
        const TypeName& name = declaration->typeName();
        std::shared_ptr<TypeConcept> conceptType;
        if (declaration->parent()) {
            auto parent = TypeConcept::cast(registeredType(declaration->parent()->typeName()));
            conceptType =
                _definitions->createConcept(name.nameSpace(), name.name(), parent, declaration->documentation());
        } else {
            conceptType = _definitions->createConcept(name.nameSpace(), name.name(), declaration->documentation());
        }
        // emplace does not overwrite, so if a name were entered twice the first type would stay.
        // The same holds for the other passes.
        _registeredTypes.emplace(conceptType->typeName(), conceptType);
    }
    // Memberships are created along with each club, which works only because the concept pass is
    // complete by now.
    for (const auto& declaration : _ktlDefinitions->clubs) {
        const TypeName& name = declaration->typeName();
        auto club = _definitions->createClub(name.nameSpace(), name.name(), declaration->documentation());
        _registeredTypes.emplace(club->typeName(), club);
        for (const auto& member : declaration->members())
            _definitions->createMembership(club, TypeConcept::cast(registeredType(member->typeName())));
    }
    for (const auto& declaration : _ktlDefinitions->enumerations) {
        // The descriptor gets the bare name; the namespace is supplied when the enumeration is
        // created. Cases are added first, in declaration order.
        auto descriptor = TypeEnumerationDescriptor::make(declaration->typeName().name(), declaration->documentation());
        for (const auto& enumerationCase : declaration->members())
            descriptor->addCase(enumerationCase->name(), enumerationCase->documentation());
        auto enumeration = _definitions->createEnumeration(declaration->typeName().nameSpace(), descriptor);
        _registeredTypes.emplace(enumeration->typeName(), enumeration);
    }
    // Field types are looked up as they are converted, so a structure used by another one must
    // already be in the map when its user is reached.
    for (const auto& declaration : KTLStructureSorter(_ktlDefinitions).sorted()) {
        auto descriptor = TypeStructureDescriptor::make(declaration->typeName().name(), declaration->documentation());
        for (const auto& field : declaration->fields()) {
            // The converted type comes first because the default literal can only be read against
            // it.
            auto type = convertType(field->type());
            // Null when the field declares no default. The test below resets a redundant default
            // to null too, so the descriptor receives the same thing in both cases.
            auto defaultValue = convertDefaultValue(type, field->defaultValue());
            // A default equal to the type's own is no default.
            if (defaultValue && defaultValue->equal(Value::create(type)))
                defaultValue.reset();
            descriptor->addField(field->name(), type, defaultValue, field->documentation());
        }
        auto structure = _definitions->createStructure(declaration->typeName().nameSpace(), descriptor);
        _registeredTypes.emplace(structure->typeName(), structure);
    }
    // Attachments may refer to types from all the earlier passes, so they come last. They are not
    // entered in the map, as no type expression is resolved to one.
    for (const auto& declaration : _ktlDefinitions->attachments) {
        // A key is a single reference, while a document may be a whole type expression, hence the
        // two different converters.
        auto keyType = convertTypeReference(*declaration->keyType());
        auto documentType = convertType(declaration->documentType());
        const TypeName& name = declaration->typeName();
        _definitions->createAttachment(name.nameSpace(), name.name(), keyType, documentType,
                                       declaration->documentation());
    }
}

// Any and AnyConcept come from shared instances and need no entry in the map. The other five
// domains share one lookup by name.
std::shared_ptr<Type> KTLDefinitionsToDefinitions::convertTypeReference(const KTLTypeReference& reference) const {
    switch (reference.domain()) {
    case KTLTypeReferenceDomain::Any: return TypeAny::instance();
    case KTLTypeReferenceDomain::AnyConcept: return TypeAnyConcept::instance();
    case KTLTypeReferenceDomain::Primitive:
    case KTLTypeReferenceDomain::Concept:
    case KTLTypeReferenceDomain::Club:
    case KTLTypeReferenceDomain::Enumeration:
    case KTLTypeReferenceDomain::Structure: return registeredType(reference.typeName());
    }
    // Reached only by a domain value outside the cases above. The switch has no default label, so
    // a compiler can warn when an enumerator is added without a case.
    throw KTLConvertErrors::unsupportedAttachmentKeyType(kKTLDefinitionsToDefinitionsComponent, "convertTypeReference",
                                                         reference.typeName().representation());
}

std::shared_ptr<Type> KTLDefinitionsToDefinitions::convertType(const std::shared_ptr<KTLType>& type) const {
    using Result = std::shared_ptr<Type>;
    // Converts the members in order. The order has to survive, because the default of a tuple is
    // matched to its member types by position.
    const auto members = [&](const std::vector<std::shared_ptr<KTLType>>& types) {
        std::vector<std::shared_ptr<Type>> converted;
        converted.reserve(types.size());
        for (const auto& member : types)
            converted.push_back(convertType(member));
        return converted;
    };
    // The handlers spell out Result because they make different type classes, and the visit needs
    // one common return type.
    return visitKTLType(*type, Overloaded{
        [&](const KTLTypeReference& reference) -> Result { return convertTypeReference(reference); },
        [&](const KTLTypeKey& key) -> Result { return TypeKey::make(convertTypeReference(*key.elementType())); },
        [&](const KTLTypeVec& vec) -> Result {
            // The element is a reference and not a nested type expression, so there is no
            // recursion here. The same is true of keys and matrices.
            return TypeVec::make(convertTypeReference(*vec.elementType()), vec.size());
        },
        [&](const KTLTypeMat& mat) -> Result {
            // Columns come before rows, the order in which default literals are read as well.
            return TypeMat::make(convertTypeReference(*mat.elementType()), mat.columns(), mat.rows());
        },
        [&](const KTLTypeTuple& tuple) -> Result { return TypeTuple::make(members(tuple.types())); },
        [&](const KTLTypeOptional& optional) -> Result {
            return TypeOptional::make(convertType(optional.elementType()));
        },
        [&](const KTLTypeVector& vector) -> Result { return TypeVector::make(convertType(vector.elementType())); },
        [&](const KTLTypeSet& set) -> Result { return TypeSet::make(convertType(set.elementType())); },
        [&](const KTLTypeMap& map) -> Result {
            // The key has a statement of its own because C++ leaves the order of argument
            // evaluation open. This way a bad key is reported before a bad element.
            auto keyType = convertType(map.keyType());
            return TypeMap::make(keyType, convertType(map.elementType()));
        },
        [&](const KTLTypeVariant& variant) -> Result { return TypeVariant::make(members(variant.types())); },
        [&](const KTLTypeXArray& xarray) -> Result { return TypeXArray::make(convertType(xarray.elementType())); },
        [&](StrayKTLType) -> Result {
            throw KTLConvertErrors::unsupportedType(kKTLDefinitionsToDefinitionsComponent, "convertType", type->representation());
        },
    });
}

// Callers index the members right after this check, up to the expected count, so it must come
// first. For a vec of size 3, a list of two members throws with found 2 and expected 3.
void KTLDefinitionsToDefinitions::checkLiteralListLength(const std::string& context,
                                                         const std::shared_ptr<KTLLiteralList>& list,
                                                         uint64_t expected) {
    const uint64_t found = list->members().size();
    if (found != expected)
        throw KTLConvertErrors::expectedLiteralListLength(kKTLDefinitionsToDefinitionsComponent, context, list->representation(), found, expected);
}

} // namespace Korvid
