// The plain encoder: a value as its native Python object or its wrapper, and numeric tuples.
#include "P_KorvidEncoder.h"
#include "P_KorvidEncoderPlain.h"

#include "P_KorvidWaitCheck.h"
#include "P_KorvidWrap.h"

#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeVisit.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueString.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVectorStoreSized.h"

#include <cmath>
#include <typeinfo>

using Korvid::TypeCode;

namespace P_KorvidEncoder {

namespace {

// The component named in this encoder's unhandled-type errors.
const std::string kComponent = "P_KorvidEncoder";

template <class V>
const auto& payload(const Korvid::Value& value) {
    return static_cast<const V&>(value).value();
}
template <class V>
const auto& payload(const std::shared_ptr<Korvid::Value>& value) {
    return payload<V>(*value);
}

template <class T>
PyObject* component(T number) {
    return numberToPython(number);
}

// Returns a new tuple, or null once a Python item could not be made. The holder frees a partly
// filled tuple on that return and also when an exception passes through; slots not yet set are
// null, which tuple deallocation accepts.
template <class T>
PyObject* tupleOf(const T* first, uint64_t count) {
    P_KorvidRef tuple(PyTuple_New(static_cast<Py_ssize_t>(count)));
    if (!tuple)
        return nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        P_KorvidCountItem();
        PyObject* item = component(first[i]);
        if (item == nullptr)
            return nullptr;
        // Takes over the reference to the item, so it is not released here.
        PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), item);
    }
    // Hands the one reference to the caller; without the release the holder would free the
    // finished tuple.
    return tuple.release();
}

// The components [start, start + count) of an array of the given kind. The
// run is checked against the array's size without overflow before any read.
PyObject* tupleOfRun(Korvid::NumericArray& array, TypeCode kind, uint64_t start, uint64_t count,
                     const std::string& context, const std::shared_ptr<Korvid::Type>& elementType) {
    const uint64_t size = array.size(context);
    // The first test keeps size - start from wrapping below zero, and the sum start + count, which
    // could overflow, is never formed. With size 12 and start 8, a count of 4 passes and 5 is
    // refused; start 12 with count 0 passes and gives an empty tuple.
    if (start > size || count > size - start)
        throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
    using Korvid::TypeKind;
    // The kind selects the typed pointer, and start then counts components, not bytes. Kinds that
    // are not numeric end in the unhandled-type error.
    return Korvid::visitTypeCode(kind, Korvid::Overloaded{
        [&](TypeKind<TypeCode::UInt8>) { return tupleOf(array.dataUInt8(context) + start, count); },
        [&](TypeKind<TypeCode::UInt16>) { return tupleOf(array.dataUInt16(context) + start, count); },
        [&](TypeKind<TypeCode::UInt32>) { return tupleOf(array.dataUInt32(context) + start, count); },
        [&](TypeKind<TypeCode::UInt64>) { return tupleOf(array.dataUInt64(context) + start, count); },
        [&](TypeKind<TypeCode::Int8>) { return tupleOf(array.dataInt8(context) + start, count); },
        [&](TypeKind<TypeCode::Int16>) { return tupleOf(array.dataInt16(context) + start, count); },
        [&](TypeKind<TypeCode::Int32>) { return tupleOf(array.dataInt32(context) + start, count); },
        [&](TypeKind<TypeCode::Int64>) { return tupleOf(array.dataInt64(context) + start, count); },
        [&](TypeKind<TypeCode::Float>) { return tupleOf(array.dataFloat(context) + start, count); },
        [&](TypeKind<TypeCode::Double>) { return tupleOf(array.dataDouble(context) + start, count); },
        [&]<class K>(K) -> PyObject* requires(!Korvid::NumericKind<K>) {
            throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
        },
    });
}

} // namespace

// Tries three forms in turn: None for void, a native Python object where the kind has one, and
// otherwise a wrapper around the shared value.
PyObject* encodeOrWrapValue(const std::shared_ptr<Korvid::Value>& value) {
    const TypeCode code = value->typeCode();
    if (code == TypeCode::Void)
        Py_RETURN_NONE;
    if (PyObject* plain = plainElement(*value, code))
        return plain;
    // A null from plainElement can mean either that the kind has no plain form or that building
    // the object failed. A pending Python error tells the two apart, and wrapping must not go on
    // over it.
    if (PyErr_Occurred() != nullptr)
        return nullptr;
    // Relies on the order of the TypeCode enumerators: codes after Key are refused, so moving or
    // adding an enumerator changes what can be wrapped.
    if (static_cast<uint8_t>(code) > static_cast<uint8_t>(TypeCode::Key))
        throw Korvid::PanicErrors::unhandledType(kComponent, "encodeOrWrapValue", value->type());
    return P_Korvid::wrapValue(value);
}

namespace {

// The operation name passed to both the emptiness and the index check.
const std::string kAt = "at";

} // namespace

// Goes from the most direct route to the most general: the plain vector read, then the packed
// store, then a value object that is encoded or wrapped.
PyObject* encodeVectorElement(const Korvid::ValueVector& vector, uint64_t position) {
    PyObject* plain = nullptr;
    // True means that the call has settled the matter, and its result is returned even when it is
    // null.
    if (encodePlainVectorElement(vector, position, plain))
        return plain;
    const Korvid::ValueVectorStoring& storage = vector.storage();
    // Both checks come before the store is read by position. Emptiness is tested first, so an
    // empty vector gets that check's error and not the index one.
    vector.checkNotEmpty(kAt);
    Korvid::ValueVector::checkIndex(kAt, position, storage.size());
    // The comparison matches this exact class and no class derived from it, which is what makes
    // the static cast below valid.
    if (typeid(storage) == typeid(Korvid::ValueVectorStoreSized)) {
        const auto& store = static_cast<const Korvid::ValueVectorStoreSized&>(storage);
        if (PyObject* plain = packedElement(store, vector.typeVector()->elementType()->typeCode(), position))
            return plain;
        if (PyErr_Occurred() != nullptr)
            return nullptr;
    }
    // Reached when the store is of another class or the element has no packed plain form.
    return encodeOrWrapValue(vector.at(position));
}

// Gives the components of a vec as one flat tuple; the run is the whole array, from 0 to its size.
PyObject* encodeTupleVec(const std::shared_ptr<Korvid::ValueVec>& value) {
    static const std::string context = "encodeTupleVec";
    const std::shared_ptr<Korvid::NumericArray> array = value->numericArray();
    const auto type = std::static_pointer_cast<Korvid::TypeVec>(value->type());
    return tupleOfRun(*array, type->elementType()->typeCode(), 0, array->size(context), context, type->elementType());
}

// Components lie column after column, so a column is one unbroken run: with 4 rows, column 2
// starts at 2 × 4 = 8 and covers 8 to 11.
PyObject* encodeTupleMatColumn(const std::shared_ptr<Korvid::ValueMat>& value, int64_t column) {
    static const std::string context = "encodeTupleMatColumn";
    const auto type = std::static_pointer_cast<Korvid::TypeMat>(value->type());
    const auto& elementType = type->elementType();
    // A negative column must be refused before the cast to unsigned turns it into a huge one. The
    // division makes sure that column × rows fits in 64 bits, and the test for 0 rows protects the
    // division. A column past the last is caught later by the run check: with 3 columns of 4 rows,
    // column 3 starts at 12 and no components are left.
    if (!Korvid::TypeHelper::isNumeric(static_cast<uint8_t>(elementType->typeCode())) || column < 0 ||
        (type->rows() != 0 && static_cast<uint64_t>(column) > UINT64_MAX / type->rows()))
        throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
    const std::shared_ptr<Korvid::NumericArray> array = value->numericArray();
    return tupleOfRun(*array, elementType->typeCode(), static_cast<uint64_t>(column) * type->rows(), type->rows(),
                      context, elementType);
}

// Builds a tuple of column tuples, the nesting that the deep decoder reads for a mat. For 2
// columns of 3 rows, the components 0 to 5 come out as ((0, 1, 2), (3, 4, 5)).
PyObject* encodeTupleMat(const std::shared_ptr<Korvid::ValueMat>& value) {
    const auto type = std::static_pointer_cast<Korvid::TypeMat>(value->type());
    P_KorvidRef tuple(PyTuple_New(static_cast<Py_ssize_t>(type->columns())));
    if (!tuple)
        return nullptr;
    for (uint64_t c = 0; c < type->columns(); ++c) {
        PyObject* column = encodeTupleMatColumn(value, static_cast<int64_t>(c));
        // A failed column ends the whole encoding; the columns already stored are freed with the
        // outer tuple.
        if (column == nullptr)
            return nullptr;
        PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(c), column);
    }
    return tuple.release();
}

} // namespace P_KorvidEncoder
