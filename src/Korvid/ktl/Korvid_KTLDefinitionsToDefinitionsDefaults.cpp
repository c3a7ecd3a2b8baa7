// The default values of structure fields: KTLDefinitionsToDefinitions::convertDefaultValue.
#include "Korvid_KTLDefinitionsToDefinitions.h"

#include "Korvid_Codec.h"
#include "Korvid_KTLConvertErrors.h"
#include "Korvid_KTLLiteralList.h"
#include "Korvid_KTLLiteralValue.h"
#include "Korvid_NumericParser.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamCodecInstancing.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"
#include "Korvid_WalkLevel.h"

#include <string>
#include <vector>

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.KTLDefinitionsToDefinitions";

bool isNone(const std::shared_ptr<KTLLiteral>& literal) {
    if (!literal)
        return true;
    const auto* value = dynamic_cast<const KTLLiteralValue*>(literal.get());
    return value && value->domain() == KTLLiteralDomain::None;
}

// The text of an Integer, Float or Double literal, parsed into the kind's value.
template <class ValueKind, class Parse>
std::shared_ptr<Value> number(const std::string& text, const char* context, const Parse& parse) {
    return ValueKind::make(parse(kComponent, context, text));
}

} // namespace

std::shared_ptr<KTLLiteralValue>
KTLDefinitionsToDefinitions::checkLiteralValue(const std::string& context, const std::shared_ptr<KTLLiteral>& literal,
                                               KTLLiteralDomain expected) {
    auto value = std::dynamic_pointer_cast<KTLLiteralValue>(literal);
    if (!value)
        throw KTLConvertErrors::notALiteralValue(kComponent, context, literal->representation());
    if (value->domain() != KTLLiteralDomain::None && value->domain() != expected)
        throw KTLConvertErrors::expectedLiteralDomain(kComponent, context, value->domain(), expected);
    return value;
}

std::shared_ptr<KTLLiteralList>
KTLDefinitionsToDefinitions::checkLiteralList(const std::string& context, const std::shared_ptr<KTLLiteral>& literal) {
    auto list = std::dynamic_pointer_cast<KTLLiteralList>(literal);
    if (!list)
        throw KTLConvertErrors::notALiteralList(kComponent, context, literal->representation());
    return list;
}

std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertMember(const std::shared_ptr<Type>& type,
                                                                  const std::shared_ptr<KTLLiteral>& literal) {
    // A member without a literal form (a blob, a variant ...) is written as
    // None; the containers take no null member, so it stands for the default.
    if (isNone(literal))
        return Value::create(type);
    return convertDefaultValue(type, literal);
}

std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertDefaultValue(const std::shared_ptr<Type>& type,
                                                                        const std::shared_ptr<KTLLiteral>& literal) {
    if (isNone(literal))
        return nullptr;
    // Literal lists nest with the type: as deep as it, refused past the bound.
    const WalkLevel level(WalkLevel::Walk::Types, kComponent, "convertDefaultValue");
    const auto valueOf = [&](const char* context, KTLLiteralDomain domain) -> const std::string& {
        return checkLiteralValue(context, literal, domain)->value();
    };
    // The kinds with no literal form: every literal that reaches them is refused.
    const auto refused = [&](const char* context) -> std::shared_ptr<Value> {
        checkLiteralValue(context, literal, KTLLiteralDomain::None);
        return nullptr;
    };
    switch (type->typeCode()) {
    case TypeCode::Void: return ValueVoid::make();
    case TypeCode::Bool:
        return valueOf("convertDefaultValueBool", KTLLiteralDomain::Boolean) == "true" ? ValueBool::True()
                                                                                       : ValueBool::False();
    case TypeCode::UInt8: {
        const char* context = "convertDefaultValueUInt8";
        return number<ValueUInt8>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseUInt8);
    }
    case TypeCode::UInt16: {
        const char* context = "convertDefaultValueUInt16";
        return number<ValueUInt16>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseUInt16);
    }
    case TypeCode::UInt32: {
        const char* context = "convertDefaultValueUInt32";
        return number<ValueUInt32>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseUInt32);
    }
    case TypeCode::UInt64: {
        const char* context = "convertDefaultValueUInt64";
        return number<ValueUInt64>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseUInt64);
    }
    case TypeCode::Int8: {
        const char* context = "convertDefaultValueInt8";
        return number<ValueInt8>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseInt8);
    }
    case TypeCode::Int16: {
        const char* context = "convertDefaultValueInt16";
        return number<ValueInt16>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseInt16);
    }
    case TypeCode::Int32: {
        const char* context = "convertDefaultValueInt32";
        return number<ValueInt32>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseInt32);
    }
    case TypeCode::Int64: {
        const char* context = "convertDefaultValueInt64";
        return number<ValueInt64>(valueOf(context, KTLLiteralDomain::Integer), context, NumericParser::parseInt64);
    }
    case TypeCode::Float: {
        const char* context = "convertDefaultValueFloat";
        return number<ValueFloat>(valueOf(context, KTLLiteralDomain::Float), context, NumericParser::parseFloat);
    }
    case TypeCode::Double: {
        const char* context = "convertDefaultValueDouble";
        return number<ValueDouble>(valueOf(context, KTLLiteralDomain::Double), context, NumericParser::parseDouble);
    }
    case TypeCode::BlobId: return refused("convertDefaultValueBlobId");
    case TypeCode::CommitId: return refused("convertDefaultValueCommitId");
    case TypeCode::UUId:
        return ValueUUId::make(UUId::parse(valueOf("convertDefaultValueUUId", KTLLiteralDomain::UUId)));
    case TypeCode::String: {
        std::string text = valueOf("convertDefaultValueString", KTLLiteralDomain::String);
        return ValueString::make(std::move(text));
    }
    case TypeCode::Blob: return refused("convertDefaultValueBlob");
    case TypeCode::Vec: {
        const char* context = "convertDefaultValueVec";
        auto typeVec = TypeVec::cast(type);
        auto list = checkLiteralList(context, literal);
        checkLiteralListLength(context, list, typeVec->size());
        auto value = ValueVec::make(typeVec);
        for (uint64_t i = 0; i < typeVec->size(); ++i)
            value->set(i, convertMember(typeVec->elementType(), list->members()[i]));
        return value;
    }
    case TypeCode::Mat: {
        const char* context = "convertDefaultValueMat";
        auto typeMat = TypeMat::cast(type);
        auto list = checkLiteralList(context, literal);
        checkLiteralListLength(context, list, typeMat->columns());
        auto value = ValueMat::make(typeMat);
        for (uint64_t c = 0; c < typeMat->columns(); ++c) {
            auto column = checkLiteralList(context, list->members()[c]);
            checkLiteralListLength(context, column, typeMat->rows());
            for (uint64_t r = 0; r < typeMat->rows(); ++r)
                value->set(c, r, convertMember(typeMat->elementType(), column->members()[r]));
        }
        return value;
    }
    case TypeCode::Tuple: return convertDefaultValueTuple(TypeTuple::cast(type), literal);
    case TypeCode::Optional: {
        auto typeOptional = TypeOptional::cast(type);
        return ValueOptional::make(typeOptional, convertDefaultValue(typeOptional->elementType(), literal));
    }
    case TypeCode::Vector: {
        auto typeVector = TypeVector::cast(type);
        auto list = checkLiteralList("convertDefaultValueVector", literal);
        auto value = ValueVector::make(typeVector, false, Codec::check(CodecNames::streamBinary));
        for (const auto& member : list->members())
            value->append(convertMember(typeVector->elementType(), member));
        return value;
    }
    case TypeCode::Set: {
        auto typeSet = TypeSet::cast(type);
        auto list = checkLiteralList("convertDefaultValueSet", literal);
        auto value = ValueSet::make(typeSet);
        for (const auto& member : list->members())
            value->add(convertMember(typeSet->elementType(), member));
        return value;
    }
    case TypeCode::Map: return convertDefaultValueMap(TypeMap::cast(type), literal);
    case TypeCode::XArray: {
        auto typeXArray = TypeXArray::cast(type);
        auto list = checkLiteralList("convertDefaultValueXArray", literal);
        auto value = ValueXArray::make(typeXArray);
        for (const auto& member : list->members())
            value->append(convertMember(typeXArray->elementType(), member));
        return value;
    }
    case TypeCode::Any: return refused("convertDefaultValueAny");
    case TypeCode::Variant: return refused("convertDefaultValueVariant");
    case TypeCode::Enumeration: return convertDefaultValueEnumeration(TypeEnumeration::cast(type), literal);
    case TypeCode::Structure: {
        const char* context = "convertDefaultValueStructure";
        auto typeStructure = TypeStructure::cast(type);
        auto list = checkLiteralList(context, literal);
        checkLiteralListLength(context, list, typeStructure->fields().size());
        auto value = ValueStructure::make(typeStructure);
        for (uint64_t i = 0; i < typeStructure->fields().size(); ++i) {
            const auto& field = typeStructure->fields()[i];
            value->set(field->name(), convertMember(field->type(), list->members()[i]));
        }
        return value;
    }
    default: throw PanicErrors::unhandledType(kComponent, "convertDefaultValue", type);
    }
}

std::shared_ptr<Value>
KTLDefinitionsToDefinitions::convertDefaultValueTuple(const std::shared_ptr<TypeTuple>& type,
                                                      const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueTuple";
    auto list = checkLiteralList(context, literal);
    checkLiteralListLength(context, list, type->types().size());
    std::vector<std::shared_ptr<Value>> values;
    values.reserve(type->types().size());
    for (uint64_t i = 0; i < type->types().size(); ++i)
        values.push_back(convertMember(type->types()[i], list->members()[i]));
    return ValueTuple::make(type, std::move(values));
}

std::shared_ptr<Value> KTLDefinitionsToDefinitions::convertDefaultValueMap(const std::shared_ptr<TypeMap>& type,
                                                                           const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueMap";
    auto list = checkLiteralList(context, literal);
    auto value = ValueMap::make(type);
    for (const auto& member : list->members()) {
        auto pair = checkLiteralList(context, member);
        checkLiteralListLength(context, pair, 2);
        auto key = convertMember(type->keyType(), pair->members()[0]);
        value->set(key, convertMember(type->elementType(), pair->members()[1]));
    }
    return value;
}

std::shared_ptr<Value>
KTLDefinitionsToDefinitions::convertDefaultValueEnumeration(const std::shared_ptr<TypeEnumeration>& type,
                                                            const std::shared_ptr<KTLLiteral>& literal) {
    const char* context = "convertDefaultValueEnumeration";
    const std::string& name = checkLiteralValue(context, literal, KTLLiteralDomain::EnumerationCase)->value();
    return ValueEnumeration::make(type, type->check(context, name));
}

} // namespace Korvid
