#pragma once
// The plain encoder's way for the reads that hand out many elements one at
// a time (indexing and iterating a vector): a bool, number or string
// element becomes its native object inline, with no share of it taken.

#include "P_KorvidEncoder.h"
#include "P_KorvidWrap.h"

#include "Korvid_TypeVector.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVectorStoreSized.h"
#include "Korvid_ValueVisit.h"

#include <cmath>
#include <type_traits>

#include <typeinfo>

namespace P_KorvidEncoder {

// Whether a vector's store is of the class `Store`, told by the address of
// its type information alone: the module holds the runtime in one image, so
// a class has one, and no names are compared. Were it not so, the answer
// would be false and the caller's slower way would be taken.
template <class Store>
bool isStore(const Korvid::ValueVectorStoring& storage) {
    return &typeid(storage) == &typeid(Store);
}

template <class Kind>
PyObject* plainNumber(const Korvid::Value& value) {
    return numberToPython(static_cast<const Kind&>(value).value());
}

// The value's payload as its native object, where its kind (`kind`, the
// value's own) has one that holds no share of it: a bool, an int, a float
// or a str; null for the other kinds, and when the object could not be
// made (the Python error set).
inline PyObject* plainElement(const Korvid::Value& value, Korvid::TypeCode kind) {
    using Korvid::TypeCategory;
    using Korvid::TypeCode;
    using Korvid::TypeKind;
    return Korvid::visitTypeCode(kind, Korvid::Overloaded{
        [&](TypeKind<TypeCode::Bool>) { return P_KorvidBool(static_cast<const Korvid::ValueBool&>(value).value()); },
        [&]<Korvid::NumericKind K>(K) { return plainNumber<Korvid::ValueClass<K::code>>(value); },
        [&](TypeKind<TypeCode::String>) {
            return P_Korvid::stringToPython(static_cast<const Korvid::ValueString&>(value).string());
        },
        []<class K>(K) -> PyObject*
            requires Korvid::KindOfCategory<K, TypeCategory::Void, TypeCategory::Identifier, TypeCategory::Blob,
                                            TypeCategory::Array, TypeCategory::Container, TypeCategory::Declared,
                                            TypeCategory::Key, TypeCategory::ConceptLike>
        { return nullptr; },
        [](Korvid::StrayKind) -> PyObject* { return nullptr; },
    });
}

// A packed element's payload as the value a read makes of it would give
// it: a NaN read is the one NaN of its kind.
template <class Kind>
PyObject* packedNumber(const Korvid::ValueVectorStoreSized& store, uint64_t position) {
    auto number = store.payloadAt<Kind>(position);
    if constexpr (std::is_floating_point_v<decltype(number)>) {
        if (std::isnan(number))
            number = Kind::NaN()->value();
    }
    return numberToPython(number);
}

// A packed element of bool or a number kind as its native object; null for
// the other kinds (and when the object could not be made, the Python error
// set). A bool, and a number of a codec that does not keep numbers as they
// lie in memory, are decoded, which can fail.
inline PyObject* packedElement(const Korvid::ValueVectorStoreSized& store, Korvid::TypeCode kind, uint64_t position) {
    using Korvid::TypeCategory;
    using Korvid::TypeCode;
    using Korvid::TypeKind;
    return Korvid::visitTypeCode(kind, Korvid::Overloaded{
        [&](TypeKind<TypeCode::Bool>) { return P_KorvidBool(store.payloadAt<Korvid::ValueBool>(position)); },
        [&]<Korvid::NumericKind K>(K) { return packedNumber<Korvid::ValueClass<K::code>>(store, position); },
        []<class K>(K) -> PyObject*
            requires Korvid::KindOfCategory<K, TypeCategory::Void, TypeCategory::Identifier, TypeCategory::String,
                                            TypeCategory::Blob, TypeCategory::Array, TypeCategory::Container,
                                            TypeCategory::Declared, TypeCategory::Key, TypeCategory::ConceptLike>
        { return nullptr; },
        [](Korvid::StrayKind) -> PyObject* { return nullptr; },
    });
}

// What encodeVectorElement gives, for a held plain element within the size
// or a packed number kept as it lies in memory (the reads that cannot
// fail), the way that raises
// nothing: true with `out` set (null when the object could not be made, the
// Python error set), false for every other case. The generic store is
// known by its class, so that nothing here is a virtual call; nothing that
// converts a plain element can run Python code, so the element stays where
// it is until it is read.
inline bool encodePlainVectorElement(const Korvid::ValueVector& vector, uint64_t position, PyObject*& out) noexcept {
    using Korvid::TypeCode;
    const Korvid::ValueVectorStoring& storage = vector.storage();
    const TypeCode kind = vector.typeVector()->elementType()->typeCode();
    if (isStore<Korvid::ValueVectorStoreGeneric>(storage)) {
        const auto& generic = static_cast<const Korvid::ValueVectorStoreGeneric&>(storage);
        if (position >= generic.size())
            return false;
        out = plainElement(*generic.heldElements()[position], kind);
    } else if (isStore<Korvid::ValueVectorStoreSized>(storage)) {
        const auto& packed = static_cast<const Korvid::ValueVectorStoreSized&>(storage);
        uint64_t offset = 0;
        if (kind == TypeCode::Bool || !packed.holdsNumbersInMemory() ||
            __builtin_mul_overflow(position, packed.elementSize(), &offset) || offset >= packed.bytes().size())
            return false;
        out = packedElement(packed, kind, position);
    } else {
        return false;
    }
    return out != nullptr || PyErr_Occurred() != nullptr;
}

} // namespace P_KorvidEncoder
