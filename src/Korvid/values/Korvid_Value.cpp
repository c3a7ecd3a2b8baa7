#include "Korvid_Value.h"

#include "Korvid_ContainerErrors.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_Type.h"
#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeErrors.h"
#include "Korvid_TypeKey.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueKey.h"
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
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"
#include "Korvid_ValueXArray.h"

#include <utility>

namespace Korvid {

namespace {
const std::string kComponent = "Korvid.Value";
}

Value::~Value() = default;


std::string Value::memberText(const Value& member, Texts texts, const NameSpace* nameSpace, bool polymorphic) {
    if (texts == Texts::Representation || !polymorphic)
        return member.representation();
    if (texts == Texts::Description)
        return member.description();
    return member.descriptionIn(*nameSpace);
}

std::optional<bool> Value::equalFirstSteps(const std::string& component,
                                           const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(component, "equal");
    if (other.get() == this)
        return true;
    if (other->typeCode() != typeCode())
        return false;
    return std::nullopt;
}

std::optional<std::strong_ordering> Value::compareFirstSteps(const std::string& component,
                                                             const std::shared_ptr<Value>& other) const {
    if (!other)
        throw ContainerErrors::unexpectedNullValue(component, "compare");
    if (other.get() == this)
        return std::strong_ordering::equal;
    const auto own = static_cast<uint8_t>(typeCode());
    const auto others = static_cast<uint8_t>(other->typeCode());
    if (own != others)
        return own <=> others;
    return std::nullopt;
}

void Value::checkTypeCode(const std::string& component, const std::string& function, const Type& type) const {
    if (type.typeCode() != typeCode())
        throw TypeErrors::checkTypeMismatch(component, function, this->type(), type);
}

void Value::checkTypeIdentity(const std::string& component, const std::string& function,
                              const Type& type) const {
    if (type.typeCode() != typeCode() || type.runtimeId() != this->type()->runtimeId())
        throw TypeErrors::checkTypeMismatch(component, function, this->type(), type);
}

std::shared_ptr<Value> Value::copy(const std::shared_ptr<Value>& value) {
    switch (value->typeCode()) {
    case TypeCode::Void:
    case TypeCode::Bool:
    case TypeCode::UInt8:
    case TypeCode::UInt16:
    case TypeCode::UInt32:
    case TypeCode::UInt64:
    case TypeCode::Int8:
    case TypeCode::Int16:
    case TypeCode::Int32:
    case TypeCode::Int64:
    case TypeCode::Float:
    case TypeCode::Double:
    case TypeCode::BlobId:
    case TypeCode::CommitId:
    case TypeCode::UUId:
    case TypeCode::String:
    case TypeCode::Blob:
    case TypeCode::Enumeration:
    case TypeCode::Key:
        // Immutable: sharing is the copy.
        return value;
    case TypeCode::Tuple: return std::static_pointer_cast<ValueTuple>(value)->copy();
    case TypeCode::Optional: return std::static_pointer_cast<ValueOptional>(value)->copy();
    case TypeCode::Vector: return std::static_pointer_cast<ValueVector>(value)->copy();
    case TypeCode::Any: return std::static_pointer_cast<ValueAny>(value)->copy();
    case TypeCode::Variant: return std::static_pointer_cast<ValueVariant>(value)->copy();
    case TypeCode::Set: return std::static_pointer_cast<ValueSet>(value)->copy();
    case TypeCode::Map: return std::static_pointer_cast<ValueMap>(value)->copy();
    case TypeCode::Vec: return std::static_pointer_cast<ValueVec>(value)->copy();
    case TypeCode::Mat: return std::static_pointer_cast<ValueMat>(value)->copy();
    case TypeCode::XArray: return std::static_pointer_cast<ValueXArray>(value)->copy();
    case TypeCode::Structure:
        return ValueStructure::cast(value)->copy();
    default:
        break;
    }
    throw PanicErrors::unhandledType(kComponent, "copy", value->type());
}

std::shared_ptr<Value> Value::create(const std::shared_ptr<Type>& type) {
    switch (type->typeCode()) {
    case TypeCode::Void: return ValueVoid::make();
    case TypeCode::Bool: return ValueBool::False();
    case TypeCode::UInt8: return ValueUInt8::Zero();
    case TypeCode::UInt16: return ValueUInt16::Zero();
    case TypeCode::UInt32: return ValueUInt32::Zero();
    case TypeCode::UInt64: return ValueUInt64::Zero();
    case TypeCode::Int8: return ValueInt8::Zero();
    case TypeCode::Int16: return ValueInt16::Zero();
    case TypeCode::Int32: return ValueInt32::Zero();
    case TypeCode::Int64: return ValueInt64::Zero();
    case TypeCode::Float: return ValueFloat::Zero();
    case TypeCode::Double: return ValueDouble::Zero();
    case TypeCode::BlobId: return ValueBlobId::Invalid();
    case TypeCode::CommitId: return ValueCommitId::Invalid();
    case TypeCode::UUId: return ValueUUId::Invalid();
    case TypeCode::String: return ValueString::Empty();
    case TypeCode::Blob: return ValueBlob::Empty();
    case TypeCode::Tuple: {
        const WalkLevel level(WalkLevel::Walk::Types, kComponent, "create");
        auto typeTuple = TypeTuple::cast(type);
        ValueTuple::Values members;
        members.reserve(typeTuple->types().size());
        for (const auto& member : typeTuple->types())
            members.push_back(create(member));
        return ValueTuple::make(std::move(typeTuple), std::move(members));
    }
    case TypeCode::Optional: return ValueOptional::make(TypeOptional::cast(type));
    case TypeCode::Vector: return ValueVector::make(TypeVector::cast(type), false, StreamBinaryCodec::instance());
    case TypeCode::Any: return ValueAny::make(nullptr);
    case TypeCode::Variant: {
        const WalkLevel level(WalkLevel::Walk::Types, kComponent, "create");
        auto typeVariant = TypeVariant::cast(type);
        auto first = create(typeVariant->types().front());
        return ValueVariant::make(std::move(typeVariant), std::move(first));
    }
    case TypeCode::Set: return ValueSet::make(TypeSet::cast(type));
    case TypeCode::Map: return ValueMap::make(TypeMap::cast(type));
    case TypeCode::Vec: return ValueVec::make(TypeVec::cast(type));
    case TypeCode::Mat: return ValueMat::make(TypeMat::cast(type));
    case TypeCode::XArray: return ValueXArray::make(TypeXArray::cast(type));
    case TypeCode::Enumeration: return ValueEnumeration::make(TypeEnumeration::cast(type));
    case TypeCode::Structure: return ValueStructure::make(TypeStructure::cast(type));
    case TypeCode::Key: return ValueKey::makeDefault(TypeKey::cast(type));
    case TypeCode::Concept:
    case TypeCode::Club:
    case TypeCode::AnyConcept:
        // Instances of concept-like types are reached only through keys.
        throw TypeErrors::expectedKey(kComponent, "create", type);
    default:
        break;
    }
    throw PanicErrors::unhandledType(kComponent, "create", type);
}

} // namespace Korvid
