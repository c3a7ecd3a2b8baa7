#pragma once
// The plain encoder: a value leaves for Python as the native object of its
// kind where it has one (void, bool, the integers, float, double, string),
// as the wrapper of its kind otherwise; and the numeric tuple builders.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>

#include <type_traits>

namespace Korvid {
class Value;
class ValueMat;
class ValueVec;
class ValueVector;
} // namespace Korvid

namespace P_KorvidEncoder {

// A number as the native object of its kind: an int, or a float.
template <class T>
PyObject* numberToPython(T number) {
    if constexpr (std::is_floating_point_v<T>)
        return PyFloat_FromDouble(static_cast<double>(number));
    else if constexpr (std::is_signed_v<T>)
        return PyLong_FromLongLong(static_cast<long long>(number));
    else
        return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(number));
}

PyObject* encodeOrWrapValue(const std::shared_ptr<Korvid::Value>& value);
// What encodeOrWrapValue gives of vector.at(position), after the same
// checks (empty, then out of range): a bool, number or string element
// straight from the store, without a share of it or, for a packed vector,
// a value decoded for it.
PyObject* encodeVectorElement(const Korvid::ValueVector& vector, uint64_t position);
PyObject* encodeTupleVec(const std::shared_ptr<Korvid::ValueVec>& value);
PyObject* encodeTupleMat(const std::shared_ptr<Korvid::ValueMat>& value);
PyObject* encodeTupleMatColumn(const std::shared_ptr<Korvid::ValueMat>& value, int64_t column);

} // namespace P_KorvidEncoder
