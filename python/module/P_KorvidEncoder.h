#pragma once
// The plain encoder: a value leaves for Python as the native object of its
// kind where it has one (void, bool, the integers, float, double, string),
// as the wrapper of its kind otherwise; and the numeric tuple builders.

#include "P_Korvid.h"

#include <cstdint>
#include <memory>

namespace Korvid {
class Value;
class ValueMat;
class ValueVec;
} // namespace Korvid

namespace P_KorvidEncoder {

PyObject* encodeOrWrapValue(const std::shared_ptr<Korvid::Value>& value);
PyObject* encodeTupleVec(const std::shared_ptr<Korvid::ValueVec>& value);
PyObject* encodeTupleMat(const std::shared_ptr<Korvid::ValueMat>& value);
PyObject* encodeTupleMatColumn(const std::shared_ptr<Korvid::ValueMat>& value, int64_t column);

} // namespace P_KorvidEncoder
