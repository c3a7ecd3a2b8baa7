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
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.DefinitionsToKTLDefinitionsConverter";

std::shared_ptr<KTLLiteral> noLiteral() { return KTLLiteralValue::make(KTLLiteralDomain::None, ""); }

std::shared_ptr<KTLType> primitiveReference(TypeCode code) {
    using Accessor = std::shared_ptr<KTLTypeReference> (*)();
    // In type-code order, void (0) to blob (16).
    static const std::array<Accessor, 17> accessors{
        &KTLTypeReference::typeVoid,   &KTLTypeReference::typeBool,     &KTLTypeReference::typeUInt8,
        &KTLTypeReference::typeUInt16, &KTLTypeReference::typeUInt32,   &KTLTypeReference::typeUInt64,
        &KTLTypeReference::typeInt8,   &KTLTypeReference::typeInt16,    &KTLTypeReference::typeInt32,
        &KTLTypeReference::typeInt64,  &KTLTypeReference::typeFloat,    &KTLTypeReference::typeDouble,
        &KTLTypeReference::typeBlobId, &KTLTypeReference::typeCommitId, &KTLTypeReference::typeUUId,
        &KTLTypeReference::typeString, &KTLTypeReference::typeBlob,
    };
    return accessors[static_cast<uint8_t>(code)]();
}

std::vector<std::shared_ptr<KTLType>> convertTypes(const std::vector<std::shared_ptr<Type>>& types) {
    std::vector<std::shared_ptr<KTLType>> result;
    result.reserve(types.size());
    for (const auto& type : types)
        result.push_back(DefinitionsToKTLDefinitionsConverter::convertType(type));
    return result;
}

// Vec and mat elements are numbers, which convert to shared references.
std::shared_ptr<KTLTypeReference> numericReference(const std::shared_ptr<Type>& element) {
    return std::static_pointer_cast<KTLTypeReference>(DefinitionsToKTLDefinitionsConverter::convertType(element));
}

} // namespace

std::shared_ptr<KTLType> DefinitionsToKTLDefinitionsConverter::convertType(const std::shared_ptr<Type>& type) {
    const TypeCode code = type->typeCode();
    if (static_cast<uint8_t>(code) <= static_cast<uint8_t>(TypeCode::Blob))
        return primitiveReference(code);
    const WalkLevel level(WalkLevel::Walk::Types, kComponent, "convertType");
    switch (code) {
    case TypeCode::Vec: {
        auto vec = TypeVec::cast(type);
        return KTLTypeVec::make(numericReference(vec->elementType()), vec->size());
    }
    case TypeCode::Mat: {
        auto mat = TypeMat::cast(type);
        return KTLTypeMat::make(numericReference(mat->elementType()), mat->columns(), mat->rows());
    }
    case TypeCode::Tuple: return KTLTypeTuple::make(convertTypes(TypeTuple::cast(type)->types()));
    case TypeCode::Optional: return KTLTypeOptional::make(convertType(TypeOptional::cast(type)->elementType()));
    case TypeCode::Vector: return KTLTypeVector::make(convertType(TypeVector::cast(type)->elementType()));
    case TypeCode::Set: return KTLTypeSet::make(convertType(TypeSet::cast(type)->elementType()));
    case TypeCode::Map: {
        auto map = TypeMap::cast(type);
        auto keyType = convertType(map->keyType());
        return KTLTypeMap::make(std::move(keyType), convertType(map->elementType()));
    }
    case TypeCode::XArray: return KTLTypeXArray::make(convertType(TypeXArray::cast(type)->elementType()));
    case TypeCode::Any: return KTLTypeReference::typeAny();
    // The declared order of the alternatives, not the sorted copy.
    case TypeCode::Variant: return KTLTypeVariant::make(convertTypes(TypeVariant::cast(type)->types()));
    case TypeCode::Enumeration:
        return KTLTypeReference::make(TypeEnumeration::cast(type)->typeName(), KTLTypeReferenceDomain::Enumeration);
    case TypeCode::Structure:
        return KTLTypeReference::make(TypeStructure::cast(type)->typeName(), KTLTypeReferenceDomain::Structure);
    case TypeCode::Key: return convertTypeKey(type);
    case TypeCode::Concept:
        return KTLTypeReference::make(TypeConcept::cast(type)->typeName(), KTLTypeReferenceDomain::Concept);
    case TypeCode::Club: return KTLTypeReference::make(TypeClub::cast(type)->typeName(), KTLTypeReferenceDomain::Club);
    case TypeCode::AnyConcept: return KTLTypeReference::typeAnyConcept();
    default: throw KTLConvertErrors::unsupportedType(kComponent, "convertType", type->description());
    }
}

std::shared_ptr<KTLType> DefinitionsToKTLDefinitionsConverter::convertTypeKey(const std::shared_ptr<Type>& type) {
    auto element = convertType(TypeKey::cast(type)->elementType());
    auto reference = std::dynamic_pointer_cast<KTLTypeReference>(element);
    if (!reference)
        throw KTLConvertErrors::unsupportedType(kComponent, "convertTypeKey", element->representation());
    return KTLTypeKey::make(std::move(reference));
}

std::shared_ptr<KTLLiteral> DefinitionsToKTLDefinitionsConverter::convertValue(const std::shared_ptr<Value>& value) {
    if (!value)
        return noLiteral();
    std::optional<WalkLevel> level;
    if (Value::holdsValues(value->typeCode()))
        level.emplace(WalkLevel::Walk::Values, kComponent, "convertValue");
    switch (value->typeCode()) {
    case TypeCode::Bool: return KTLLiteralValue::make(KTLLiteralDomain::Boolean, value->representation());
    case TypeCode::UInt8:
    case TypeCode::UInt16:
    case TypeCode::UInt32:
    case TypeCode::UInt64:
    case TypeCode::Int8:
    case TypeCode::Int16:
    case TypeCode::Int32:
    case TypeCode::Int64: return KTLLiteralValue::make(KTLLiteralDomain::Integer, value->representation());
    case TypeCode::Float:
        return KTLLiteralValue::make(KTLLiteralDomain::Float,
                                     StringHelper::floatLiteral(ValueFloat::cast(value)->value()));
    case TypeCode::Double:
        return KTLLiteralValue::make(KTLLiteralDomain::Double,
                                     StringHelper::doubleLiteral(ValueDouble::cast(value)->value()));
    case TypeCode::UUId: return KTLLiteralValue::make(KTLLiteralDomain::UUId, ValueUUId::cast(value)->uuid().encoded());
    case TypeCode::String: return KTLLiteralValue::make(KTLLiteralDomain::String, ValueString::cast(value)->string());
    case TypeCode::Enumeration:
        return KTLLiteralValue::make(KTLLiteralDomain::EnumerationCase, ValueEnumeration::cast(value)->caseName());
    case TypeCode::Vec: {
        auto vec = ValueVec::cast(value);
        const uint64_t size = TypeVec::cast(vec->type())->size();
        KTLLiteralList::Members members;
        members.reserve(size);
        for (uint64_t i = 0; i < size; ++i)
            members.push_back(convertValue(vec->at(i)));
        return KTLLiteralList::make(std::move(members));
    }
    case TypeCode::Mat: return convertMat(*ValueMat::cast(value));
    case TypeCode::Tuple: {
        auto tuple = ValueTuple::cast(value);
        KTLLiteralList::Members members;
        members.reserve(tuple->size());
        for (uint64_t i = 0; i < tuple->size(); ++i)
            members.push_back(convertValue(tuple->at(i)));
        return KTLLiteralList::make(std::move(members));
    }
    case TypeCode::Optional: {
        auto optional = ValueOptional::cast(value);
        return optional->isNil() ? noLiteral() : convertValue(optional->unwrap());
    }
    case TypeCode::Vector: return convertVector(*ValueVector::cast(value));
    case TypeCode::Set: {
        auto set = ValueSet::cast(value);
        KTLLiteralList::Members members;
        members.reserve(set->size());
        for (const auto& element : set->elements())
            members.push_back(convertValue(element));
        return KTLLiteralList::make(std::move(members));
    }
    case TypeCode::Map: return convertMap(*ValueMap::cast(value));
    case TypeCode::XArray: return convertVector(*ValueXArray::cast(value)->toVector());
    case TypeCode::Structure: {
        auto structure = ValueStructure::cast(value);
        const auto& fields = TypeStructure::cast(structure->type())->fields();
        KTLLiteralList::Members members;
        members.reserve(fields.size());
        for (const auto& field : fields)
            members.push_back(convertValue(structure->at(field->name())));
        return KTLLiteralList::make(std::move(members));
    }
    default: return noLiteral();
    }
}

std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertMat(const ValueMat& mat) {
    auto type = TypeMat::cast(mat.type());
    KTLLiteralList::Members columns;
    columns.reserve(type->columns());
    for (uint64_t c = 0; c < type->columns(); ++c) {
        KTLLiteralList::Members rows;
        rows.reserve(type->rows());
        for (uint64_t r = 0; r < type->rows(); ++r)
            rows.push_back(convertValue(mat.at(c, r)));
        columns.push_back(KTLLiteralList::make(std::move(rows)));
    }
    return KTLLiteralList::make(std::move(columns));
}

std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertMap(const ValueMap& map) {
    KTLLiteralList::Members pairs;
    pairs.reserve(map.size());
    for (const auto& [key, element] : map.entries()) {
        auto keyLiteral = convertValue(key);
        pairs.push_back(KTLLiteralList::make({std::move(keyLiteral), convertValue(element)}));
    }
    return KTLLiteralList::make(std::move(pairs));
}

std::shared_ptr<KTLLiteralList> DefinitionsToKTLDefinitionsConverter::convertVector(const ValueVector& vector) {
    KTLLiteralList::Members members;
    members.reserve(vector.size());
    for (uint64_t i = 0; i < vector.size(); ++i)
        members.push_back(convertValue(vector.at(i)));
    return KTLLiteralList::make(std::move(members));
}

} // namespace Korvid
