#include "P_KorvidEncoder.h"

#include "P_KorvidWrap.h"

#include "Korvid_NumericArray.h"
#include "Korvid_PanicErrors.h"
#include "Korvid_TypeHelper.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeVec.h"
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

using Korvid::TypeCode;

namespace P_KorvidEncoder {

namespace {

const std::string kComponent = "P_KorvidEncoder";

template <class V>
const auto& payload(const std::shared_ptr<Korvid::Value>& value) {
    return static_cast<const V&>(*value).value();
}

template <class T>
PyObject* component(T number) {
    if constexpr (std::is_floating_point_v<T>)
        return PyFloat_FromDouble(static_cast<double>(number));
    else if constexpr (std::is_signed_v<T>)
        return PyLong_FromLongLong(static_cast<long long>(number));
    else
        return PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(number));
}

template <class T>
PyObject* tupleOf(const T* first, uint64_t count) {
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(count));
    if (tuple == nullptr)
        return nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        PyObject* item = component(first[i]);
        if (item == nullptr) {
            Py_DECREF(tuple);
            return nullptr;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), item);
    }
    return tuple;
}

// The components [start, start + count) of an array of the given kind. The
// run is checked against the array's size without overflow before any read.
PyObject* tupleOfRun(Korvid::NumericArray& array, TypeCode kind, uint64_t start, uint64_t count,
                     const std::string& context, const std::shared_ptr<Korvid::Type>& elementType) {
    const uint64_t size = array.size(context);
    if (start > size || count > size - start)
        throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
    switch (kind) {
    case TypeCode::UInt8: return tupleOf(array.dataUInt8(context) + start, count);
    case TypeCode::UInt16: return tupleOf(array.dataUInt16(context) + start, count);
    case TypeCode::UInt32: return tupleOf(array.dataUInt32(context) + start, count);
    case TypeCode::UInt64: return tupleOf(array.dataUInt64(context) + start, count);
    case TypeCode::Int8: return tupleOf(array.dataInt8(context) + start, count);
    case TypeCode::Int16: return tupleOf(array.dataInt16(context) + start, count);
    case TypeCode::Int32: return tupleOf(array.dataInt32(context) + start, count);
    case TypeCode::Int64: return tupleOf(array.dataInt64(context) + start, count);
    case TypeCode::Float: return tupleOf(array.dataFloat(context) + start, count);
    case TypeCode::Double: return tupleOf(array.dataDouble(context) + start, count);
    default: throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
    }
}

} // namespace

PyObject* encodeOrWrapValue(const std::shared_ptr<Korvid::Value>& value) {
    switch (value->typeCode()) {
    case TypeCode::Void: Py_RETURN_NONE;
    case TypeCode::Bool: return P_KorvidBool(payload<Korvid::ValueBool>(value));
    case TypeCode::UInt8: return component(payload<Korvid::ValueUInt8>(value));
    case TypeCode::UInt16: return component(payload<Korvid::ValueUInt16>(value));
    case TypeCode::UInt32: return component(payload<Korvid::ValueUInt32>(value));
    case TypeCode::UInt64: return component(payload<Korvid::ValueUInt64>(value));
    case TypeCode::Int8: return component(payload<Korvid::ValueInt8>(value));
    case TypeCode::Int16: return component(payload<Korvid::ValueInt16>(value));
    case TypeCode::Int32: return component(payload<Korvid::ValueInt32>(value));
    case TypeCode::Int64: return component(payload<Korvid::ValueInt64>(value));
    case TypeCode::Float: return component(payload<Korvid::ValueFloat>(value));
    case TypeCode::Double: return component(payload<Korvid::ValueDouble>(value));
    case TypeCode::String: return P_Korvid::stringToPython(static_cast<const Korvid::ValueString&>(*value).string());
    default:
        if (static_cast<uint8_t>(value->typeCode()) > static_cast<uint8_t>(TypeCode::Key))
            throw Korvid::PanicErrors::unhandledType(kComponent, "encodeOrWrapValue", value->type());
        return P_Korvid::wrapValue(value);
    }
}

PyObject* encodeTupleVec(const std::shared_ptr<Korvid::ValueVec>& value) {
    static const std::string context = "encodeTupleVec";
    const std::shared_ptr<Korvid::NumericArray> array = value->numericArray();
    const auto type = std::static_pointer_cast<Korvid::TypeVec>(value->type());
    return tupleOfRun(*array, type->elementType()->typeCode(), 0, array->size(context), context, type->elementType());
}

PyObject* encodeTupleMatColumn(const std::shared_ptr<Korvid::ValueMat>& value, int64_t column) {
    static const std::string context = "encodeTupleMatColumn";
    const auto type = std::static_pointer_cast<Korvid::TypeMat>(value->type());
    const auto& elementType = type->elementType();
    if (!Korvid::TypeHelper::isNumeric(static_cast<uint8_t>(elementType->typeCode())) || column < 0 ||
        (type->rows() != 0 && static_cast<uint64_t>(column) > UINT64_MAX / type->rows()))
        throw Korvid::PanicErrors::unhandledType(kComponent, context, elementType);
    const std::shared_ptr<Korvid::NumericArray> array = value->numericArray();
    return tupleOfRun(*array, elementType->typeCode(), static_cast<uint64_t>(column) * type->rows(), type->rows(),
                      context, elementType);
}

PyObject* encodeTupleMat(const std::shared_ptr<Korvid::ValueMat>& value) {
    const auto type = std::static_pointer_cast<Korvid::TypeMat>(value->type());
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(type->columns()));
    if (tuple == nullptr)
        return nullptr;
    for (uint64_t c = 0; c < type->columns(); ++c) {
        PyObject* column = nullptr;
        try {
            column = encodeTupleMatColumn(value, static_cast<int64_t>(c));
        } catch (...) {
            Py_DECREF(tuple);
            throw;
        }
        if (column == nullptr) {
            Py_DECREF(tuple);
            return nullptr;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(c), column);
    }
    return tuple;
}

} // namespace P_KorvidEncoder
