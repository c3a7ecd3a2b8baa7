// Runtime ids of types (MD5 of an identity stream) and the predicates on type codes.
#include "Korvid_TypeHelper.h"

#include "Korvid_HashMD5.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_StreamHasher.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Type.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeEnumerationDescriptor.h"

namespace Korvid {

namespace {

const std::string kComponent = "Korvid.TypeHelper";

// Runs `write` against a fresh MD5 stream hasher and turns the digest into
// the runtime id: its 16 bytes are the digest bytes, no version bits set.
template <class Write>
UUId runtimeIdOf(Write&& write) {
    auto hashing = HashMD5::make();
    auto hasher = StreamHasher::make(hashing);
    write(*hasher);
    return UUId::parse(StringHelper::formatAsUUId(hashing->hexDigest()));
}

UUId codeAndElements(TypeCode code, const std::vector<std::shared_ptr<Type>>& types) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(code));
        for (const auto& type : types)
            hasher.writeUUId(type->runtimeId());
    });
}

UUId codeAndElement(TypeCode code, const std::shared_ptr<Type>& elementType) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(code));
        hasher.writeUUId(elementType->runtimeId());
    });
}

void writeTypeName(StreamHasher& hasher, const TypeName& typeName) {
    hasher.writeUUId(typeName.nameSpace().uuid());
    hasher.writeString(typeName.name());
}

} // namespace

UUId TypeHelper::primitiveRuntimeId(const std::string& keyword) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUUId(UUId::Invalid());
        hasher.writeString(keyword);
    });
}

UUId TypeHelper::vecRuntimeId(const std::shared_ptr<Type>& elementType, uint64_t size) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(TypeCode::Vec));
        hasher.writeUUId(elementType->runtimeId());
        hasher.writeUInt64(size);
    });
}

UUId TypeHelper::matRuntimeId(const std::shared_ptr<Type>& elementType, uint64_t columns, uint64_t rows) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(TypeCode::Mat));
        hasher.writeUUId(elementType->runtimeId());
        hasher.writeUInt64(columns);
        hasher.writeUInt64(rows);
    });
}

UUId TypeHelper::tupleRuntimeId(const std::vector<std::shared_ptr<Type>>& types) {
    return codeAndElements(TypeCode::Tuple, types);
}

UUId TypeHelper::optionalRuntimeId(const std::shared_ptr<Type>& elementType) {
    return codeAndElement(TypeCode::Optional, elementType);
}

UUId TypeHelper::vectorRuntimeId(const std::shared_ptr<Type>& elementType) {
    return codeAndElement(TypeCode::Vector, elementType);
}

UUId TypeHelper::setRuntimeId(const std::shared_ptr<Type>& elementType) {
    return codeAndElement(TypeCode::Set, elementType);
}

UUId TypeHelper::mapRuntimeId(const std::shared_ptr<Type>& keyType, const std::shared_ptr<Type>& elementType) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(TypeCode::Map));
        hasher.writeUUId(keyType->runtimeId());
        hasher.writeUUId(elementType->runtimeId());
    });
}

UUId TypeHelper::xarrayRuntimeId(const std::shared_ptr<Type>& elementType) {
    return codeAndElement(TypeCode::XArray, elementType);
}

UUId TypeHelper::variantRuntimeId(const std::vector<std::shared_ptr<Type>>& types) {
    return codeAndElements(TypeCode::Variant, types);
}

UUId TypeHelper::keyRuntimeId(const std::shared_ptr<Type>& elementType) {
    return codeAndElement(TypeCode::Key, elementType);
}

UUId TypeHelper::conceptRuntimeId(const TypeName& typeName, const std::shared_ptr<TypeConcept>& parent) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        writeTypeName(hasher, typeName);
        if (parent)
            hasher.writeUUId(parent->runtimeId());
    });
}

UUId TypeHelper::clubRuntimeId(const TypeName& typeName) {
    return runtimeIdOf([&](StreamHasher& hasher) { writeTypeName(hasher, typeName); });
}

UUId TypeHelper::enumerationRuntimeId(const TypeName& typeName,
                                      const std::shared_ptr<TypeEnumerationDescriptor>& descriptor) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        writeTypeName(hasher, typeName);
        for (const auto& enumerationCase : descriptor->cases())
            hasher.writeString(enumerationCase->name());
    });
}

std::string TypeHelper::to_string(uint8_t code) {
    if (code > 32)
        throw PanicErrors::unhandledTypeCode(kComponent, "to_string", typeCodeName(code));
    return typeCodeName(code);
}

bool TypeHelper::isArraySizeRepresentable(TypeCode numericCode, uint64_t count) {
    uint64_t width = 8;
    switch (numericCode) {
    case TypeCode::UInt8:
    case TypeCode::Int8:
        width = 1;
        break;
    case TypeCode::UInt16:
    case TypeCode::Int16:
        width = 2;
        break;
    case TypeCode::UInt32:
    case TypeCode::Int32:
    case TypeCode::Float:
        width = 4;
        break;
    default:
        break;
    }
    return count <= static_cast<uint64_t>(INT64_MAX) / width;
}

} // namespace Korvid
