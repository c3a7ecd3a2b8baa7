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
#include "Korvid_TypeVisit.h"

namespace Korvid {

namespace {

// Names this component in the error that to_string raises for a code out of range.
const std::string kTypeHelperComponent = "Korvid.TypeHelper";

// Runs `write` against a fresh MD5 stream hasher and turns the digest into
// the runtime id: its 16 bytes are the digest bytes, no version bits set.
template <class Write>
UUId runtimeIdOf(Write&& write) {
    // `hashing` is kept beside the stream hasher because the digest is read from it, not from the
    // hasher, and only after `write` has returned: bytes written later would not count in the id.
    auto hashing = HashMD5::make();
    auto hasher = StreamHasher::make(hashing);
    write(*hasher);
    return UUId::parse(StringHelper::formatAsUUId(hashing->hexDigest()));
}

// The order of `types` counts: a tuple of (A, B) and one of (B, A) get different ids. The leading
// code byte keeps a tuple apart from a variant of the same members. An empty list hashes the code
// byte alone.
UUId codeAndElements(TypeCode code, const std::vector<std::shared_ptr<Type>>& types) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(code));
        for (const auto& type : types)
            hasher.writeUUId(type->runtimeId());
    });
}

// For one element type, only the code byte tells optional, vector, set, xarray and key apart. The
// element is dereferenced, so it must not be null.
UUId codeAndElement(TypeCode code, const std::shared_ptr<Type>& elementType) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        hasher.writeUInt8(static_cast<uint8_t>(code));
        hasher.writeUUId(elementType->runtimeId());
    });
}

// The uuid goes before the name; changing either step changes the id of every concept, club and
// enumeration. declaredRuntimeId, which serves structures and attachments, writes the same prefix
// on its own, so the two must stay in step.
void writeTypeName(StreamHasher& hasher, const TypeName& typeName) {
    hasher.writeUUId(typeName.nameSpace().uuid());
    hasher.writeString(typeName.name());
}

} // namespace

// The spelling of the keyword is part of the id, so a renamed keyword means a new id.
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

// Columns go before rows, so 2 columns by 3 rows and 3 columns by 2 rows have different ids.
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

// Key before element: swapping the two types gives another map and another id.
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

// The parent's id already covers its own parent, so one id here stands for the whole chain of
// ancestors. A null parent makes a root concept and adds nothing.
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

// Renaming, adding or reordering cases changes the id, since their names are hashed in sequence.
// The descriptor must not be null.
UUId TypeHelper::enumerationRuntimeId(const TypeName& typeName,
                                      const std::shared_ptr<TypeEnumerationDescriptor>& descriptor) {
    return runtimeIdOf([&](StreamHasher& hasher) {
        writeTypeName(hasher, typeName);
        for (const auto& enumerationCase : descriptor->cases())
            hasher.writeString(enumerationCase->name());
    });
}

// Code 32 is the last one accepted; 33 raises. The check comes first because typeCodeName alone
// would not fail on an unknown code.
std::string TypeHelper::to_string(uint8_t code) {
    if (code > 32)
        throw PanicErrors::unhandledTypeCode(kTypeHelperComponent, "to_string", code);
    return StringHelper::typeCodeName(code);
}

// Finds the width of one component from the kind, then compares `count` with the largest number of
// such components. A code that is not numeric does not raise; it gets the strictest limit.
bool TypeHelper::isArraySizeRepresentable(TypeCode numericCode, uint64_t count) {
    using K = TypeCode;
    // The bytes of one component.
    const uint64_t width = visitTypeCode(numericCode, Overloaded{
        [](TypeKind<K::UInt8>) -> uint64_t { return 1; },
        [](TypeKind<K::Int8>) -> uint64_t { return 1; },
        [](TypeKind<K::UInt16>) -> uint64_t { return 2; },
        [](TypeKind<K::Int16>) -> uint64_t { return 2; },
        [](TypeKind<K::UInt32>) -> uint64_t { return 4; },
        [](TypeKind<K::Int32>) -> uint64_t { return 4; },
        [](TypeKind<K::Float>) -> uint64_t { return 4; },
        [](TypeKind<K::UInt64>) -> uint64_t { return 8; },
        [](TypeKind<K::Int64>) -> uint64_t { return 8; },
        [](TypeKind<K::Double>) -> uint64_t { return 8; },
        // Not a component kind: counted as the widest.
        []<class Kind>(Kind) -> uint64_t requires(!NumericKind<Kind>) { return 8; },
    });
    // Dividing the limit avoids the overflow that count * width could cause: 2^61 doubles would
    // multiply to 2^64 and wrap to 0. With width 8 the highest accepted count is 2^60 - 1. A count
    // of 0 passes.
    return count <= static_cast<uint64_t>(INT64_MAX) / width;
}

} // namespace Korvid
