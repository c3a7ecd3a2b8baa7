// Types and values into KTL expressions and literals:
// DefinitionsToKTLDefinitionsConverter::convertType and convertValue.
#include "Korvid_DefinitionsToKTLDefinitionsConverter.h"

#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_KTLTypeKey.h"
#include "Korvid_KTLTypeMap.h"
#include "Korvid_KTLTypeMat.h"
#include "Korvid_KTLTypeOptional.h"
#include "Korvid_KTLTypeReference.h"
#include "Korvid_KTLTypeSet.h"
#include "Korvid_KTLTypeTuple.h"
#include "Korvid_KTLTypeVariant.h"
#include "Korvid_KTLTypeVec.h"
#include "Korvid_KTLTypeVector.h"
#include "Korvid_KTLTypeXArray.h"
#include "Korvid_StringHelper.h"
#include "Korvid_TypeClub.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

// Given to both the walk levels and the errors raised here, so a failure carries the name of the
// converter class rather than of this part of it.
const std::string kDefinitionsToKTLDefinitionsConverterTypesComponent = "Korvid.DefinitionsToKTLDefinitionsConverter";

// An object in the None domain, not a null pointer. A list can therefore hold it like any other
// member, and the members after it keep their positions.
std::shared_ptr<KTLLiteral> noLiteral() { return KTLLiteralValue::make(KTLLiteralDomain::None, ""); }

// Gives one result per input type in the same order, which tuples and variants rely on because
// their members are known by position. An element that cannot be converted throws, and the partial
// result is dropped.
std::vector<std::shared_ptr<KTLType>> convertTypes(const std::vector<std::shared_ptr<Type>>& types) {
    std::vector<std::shared_ptr<KTLType>> result;
    result.reserve(types.size());
    for (const auto& type : types)
        result.push_back(DefinitionsToKTLDefinitionsConverter::convertType(type));
    return result;
}

// Vec and mat elements are numbers, which convert to shared references.
std::shared_ptr<KTLTypeReference> numericReference(const std::shared_ptr<Type>& element) {
    // The cast is unchecked. It holds because an element whose code is at most Blob takes the
    // early return of convertType, which yields a keyword reference; an element of another shape,
    // such as a vector, would make the cast undefined behaviour.
    return std::static_pointer_cast<KTLTypeReference>(DefinitionsToKTLDefinitionsConverter::convertType(element));
}

} // namespace

// Turns a type into its KTL expression by recursion: containers convert their element types first
// and wrap the results, while named types become references by name. The type must not be null,
// since its code is read at once.
std::shared_ptr<KTLType> DefinitionsToKTLDefinitionsConverter::convertType(const std::shared_ptr<Type>& type) {
    const TypeCode code = type->typeCode();
    // Relies on the numeric order of TypeCode: each code up to and including Blob must be a
    // keyword kind. An enumerator inserted before Blob would be answered here and never reach the
    // visitor below.
    if (static_cast<uint8_t>(code) <= static_cast<uint8_t>(TypeCode::Blob))
        return KTLTypeReference::ofKeywordKind(code);
    // Stays alive until the return, so the levels of nested calls add up. For a vector of optional
    // bool, the vector takes one level and the optional a second, while the bool has already
    // returned above and takes none.
    const WalkLevel level(WalkLevel::Walk::Types, kDefinitionsToKTLDefinitionsConverterTypesComponent, "convertType");
    using Result = std::shared_ptr<KTLType>;
    // Keeps only the name and the domain. The fields of a structure are not walked, so a structure
    // that mentions itself does not recurse here.
    const auto reference = [](const auto& declared, KTLTypeReferenceDomain domain) -> Result {
        return KTLTypeReference::make(declared.typeName(), domain);
    };
    return visitType(*type, Overloaded{
        // Answered above, before the walk level.
        [&](const PrimitiveType auto&) -> Result { return KTLTypeReference::ofKeywordKind(code); },
        [](const TypeVec& vec) -> Result {
            return KTLTypeVec::make(numericReference(vec.elementType()), vec.size());
        },
        [](const TypeMat& mat) -> Result {
            // Columns go before rows, the same nesting that convertMat uses for the values.
            return KTLTypeMat::make(numericReference(mat.elementType()), mat.columns(), mat.rows());
        },
        [](const TypeTuple& tuple) -> Result { return KTLTypeTuple::make(convertTypes(tuple.types())); },
        [](const TypeOptional& optional) -> Result {
            return KTLTypeOptional::make(convertType(optional.elementType()));
        },
        [](const TypeVector& vector) -> Result { return KTLTypeVector::make(convertType(vector.elementType())); },
        [](const TypeSet& set) -> Result { return KTLTypeSet::make(convertType(set.elementType())); },
        [](const TypeMap& map) -> Result {
            // Converted in its own statement because C++ leaves the evaluation order of function
            // arguments open. This way the key is always converted first, and when both types are
            // unsupported the error is the key's.
            auto keyType = convertType(map.keyType());
            return KTLTypeMap::make(std::move(keyType), convertType(map.elementType()));
        },
        [](const TypeXArray& xarray) -> Result { return KTLTypeXArray::make(convertType(xarray.elementType())); },
        [](const TypeAny&) -> Result { return KTLTypeReference::typeAny(); },
        // The declared order of the alternatives, not the sorted copy.
        [](const TypeVariant& variant) -> Result { return KTLTypeVariant::make(convertTypes(variant.types())); },
        [&](const TypeEnumeration& enumeration) -> Result {
            return reference(enumeration, KTLTypeReferenceDomain::Enumeration);
        },
        [&](const TypeStructure& structure) -> Result {
            return reference(structure, KTLTypeReferenceDomain::Structure);
        },
        [&](const TypeKey&) -> Result { return convertTypeKey(type); },
        [&](const TypeConcept& conceptType) -> Result {
            return reference(conceptType, KTLTypeReferenceDomain::Concept);
        },
        [&](const TypeClub& club) -> Result { return reference(club, KTLTypeReferenceDomain::Club); },
        [](const TypeAnyConcept&) -> Result { return KTLTypeReference::typeAnyConcept(); },
        [&](StrayType) -> Result {
            // A kind matched by no other overload stops the conversion. convertValue differs here:
            // it answers a stray value with the None literal.
            throw KTLConvertErrors::unsupportedType(kDefinitionsToKTLDefinitionsConverterTypesComponent, "convertType", type->description());
        },
    });
}

// The element goes through convertType like any other type, and the result decides: it must be a
// KTLTypeReference, as the results for concepts, clubs and any_concept are. The class is what is
// tested, not the domain of the reference.
std::shared_ptr<KTLType> DefinitionsToKTLDefinitionsConverter::convertTypeKey(const std::shared_ptr<Type>& type) {
    auto element = convertType(TypeKey::cast(type)->elementType());
    auto reference = std::dynamic_pointer_cast<KTLTypeReference>(element);
    // The error quotes the converted element, since that is the form that did not fit.
    if (!reference)
        throw KTLConvertErrors::unsupportedType(kDefinitionsToKTLDefinitionsConverterTypesComponent, "convertTypeKey", element->representation());
    return KTLTypeKey::make(std::move(reference));
}

// Turns a value into a literal: scalars become a KTLLiteralValue with a domain and a text, and
// values with members become a KTLLiteralList, nested as deep as the value. The result carries no
// type, so a reader of the literal needs the type to interpret the positions.
std::shared_ptr<KTLLiteral> DefinitionsToKTLDefinitionsConverter::convertValue(const std::shared_ptr<Value>& value) {
    if (!value)
        return noLiteral();
    // Declared outside the condition so that a level, once taken, lasts through the recursion
    // below instead of ending with the if. Scalars leave it empty and use no level.
    std::optional<WalkLevel> level;
    if (Value::holdsValues(value->typeCode()))
        level.emplace(WalkLevel::Walk::Values, kDefinitionsToKTLDefinitionsConverterTypesComponent, "convertValue");
    using Result = std::shared_ptr<KTLLiteral>;
    const auto literal = [&](KTLLiteralDomain domain, const std::string& text) -> Result {
        return KTLLiteralValue::make(domain, text);
    };
    // Shared by vec and tuple, whose members are reached by index. The callback fetches member i,
    // and the literals keep the index order.
    const auto list = [](uint64_t size, const auto& member) -> Result {
        KTLLiteralList::Members members;
        members.reserve(size);
        for (uint64_t i = 0; i < size; ++i)
            members.push_back(convertValue(member(i)));
        return KTLLiteralList::make(std::move(members));
    };
    // An overload that returns the None literal still yields a member for the enclosing list: a
    // tuple of 3 and a blob becomes a list of two, the Integer literal 3 and then a None literal.
    return visitValue(*value, Overloaded{
        [&](const ValueBool&) { return literal(KTLLiteralDomain::Boolean, value->representation()); },
        [&](const ValueOfCategory<TypeCategory::Integer> auto&) {
            // One overload serves the whole integer category, so the width and the sign of the
            // type are not recorded in the literal.
            return literal(KTLLiteralDomain::Integer, value->representation());
        },
        [&](const ValueFloat& number) {
            // Float and double have separate formatters and domains, so the literal itself tells
            // which of the two the number was.
            return literal(KTLLiteralDomain::Float, StringHelper::floatLiteral(number.value()));
        },
        [&](const ValueDouble& number) {
            return literal(KTLLiteralDomain::Double, StringHelper::doubleLiteral(number.value()));
        },
        [&](const ValueUUId& uuid) { return literal(KTLLiteralDomain::UUId, uuid.uuid().encoded()); },
        [&](const ValueString& string) { return literal(KTLLiteralDomain::String, string.string()); },
        [&](const ValueEnumeration& enumeration) {
            return literal(KTLLiteralDomain::EnumerationCase, enumeration.caseName());
        },
        [&](const ValueVec& vec) {
            // The length comes from the type of the vec, where it is fixed.
            return list(TypeVec::cast(vec.type())->size(), [&](uint64_t i) { return vec.at(i); });
        },
        [](const ValueMat& mat) -> Result { return convertMat(mat); },
        [&](const ValueTuple& tuple) { return list(tuple.size(), [&](uint64_t i) { return tuple.at(i); }); },
        [](const ValueOptional& optional) -> Result {
            // A present value gives its own literal with no wrapper. An optional holding a nil
            // optional therefore gives the same None literal as a nil one, and so does a null
            // value.
            return optional.isNil() ? noLiteral() : convertValue(optional.unwrap());
        },
        [](const ValueVector& vector) -> Result { return convertVector(vector); },
        [](const ValueSet& set) -> Result {
            // Members follow the order in which elements() yields them, as a set has no index to
            // go by.
            KTLLiteralList::Members members;
            members.reserve(set.size());
            for (const auto& element : set.elements())
                members.push_back(convertValue(element));
            return KTLLiteralList::make(std::move(members));
        },
        [](const ValueMap& map) -> Result { return convertMap(map); },
        [](const ValueXArray& xarray) -> Result { return convertVector(*xarray.toVector()); },
        [](const ValueStructure& structure) -> Result {
            // The fields of the type drive the loop, and the values are looked up by name. Field
            // names are not written, so position alone links a literal to its field: with fields x
            // and y holding 1 and 2, the list is 1, 2.
            const auto& fields = TypeStructure::cast(structure.type())->fields();
            KTLLiteralList::Members members;
            members.reserve(fields.size());
            for (const auto& field : fields)
                members.push_back(convertValue(structure.at(field->name())));
            return KTLLiteralList::make(std::move(members));
        },
        // Kinds without a KTL literal.
        [](const ValueVoid&) { return noLiteral(); },
        [](const ValueBlobId&) { return noLiteral(); },
        [](const ValueCommitId&) { return noLiteral(); },
        [](const ValueBlob&) { return noLiteral(); },
        [](const ValueKey&) { return noLiteral(); },
        [](const ValueAny&) { return noLiteral(); },
        [](const ValueVariant&) { return noLiteral(); },
        [](StrayValue) { return noLiteral(); },
    });
}

// Builds a list of columns, each a list of its rows. Two columns and three rows give two lists of
// three: at(0, 0), at(0, 1), at(0, 2), then at(1, 0), at(1, 1), at(1, 2).
std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertMat(const ValueMat& mat) {
    auto type = TypeMat::cast(mat.type());
    KTLLiteralList::Members columns;
    columns.reserve(type->columns());
    for (uint64_t c = 0; c < type->columns(); ++c) {
        // Declared inside the loop, so each column starts with an empty list after the previous
        // one has been moved away.
        KTLLiteralList::Members rows;
        rows.reserve(type->rows());
        for (uint64_t r = 0; r < type->rows(); ++r)
            rows.push_back(convertValue(mat.at(c, r)));
        columns.push_back(KTLLiteralList::make(std::move(rows)));
    }
    return KTLLiteralList::make(std::move(columns));
}

// Each entry becomes a list of exactly two members, key then element, since KTL literals here are
// only values or lists. A map of 1 to true and 2 to false gives the pairs (1, true) and (2,
// false); an empty map gives an empty list.
std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertMap(const ValueMap& map) {
    KTLLiteralList::Members pairs;
    pairs.reserve(map.size());
    for (const auto& [key, element] : map.entries()) {
        auto keyLiteral = convertValue(key);
        pairs.push_back(KTLLiteralList::make({std::move(keyLiteral), convertValue(element)}));
    }
    return KTLLiteralList::make(std::move(pairs));
}

// Also serves the xarray, which is first turned into a vector and so is written as a plain list of
// its elements.
std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertVector(const ValueVector& vector) {
    KTLLiteralList::Members members;
    members.reserve(vector.size());
    for (uint64_t i = 0; i < vector.size(); ++i)
        members.push_back(convertValue(vector.at(i)));
    return KTLLiteralList::make(std::move(members));
}

} // namespace Korvid
