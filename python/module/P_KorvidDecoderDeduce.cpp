// The deducing decoder: the value's type follows from the Python object.

#include "P_KorvidDecoderShared.h"
#include "P_KorvidNesting.h"
#include "P_KorvidWrap.h"

#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeAny.h"
#include "Korvid_TypeBool.h"
#include "Korvid_TypeDouble.h"
#include "Korvid_TypeInt64.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeString.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVariant.h"
#include "Korvid_TypeVector.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVoid.h"

#include <map>

using ValuePtr = P_KorvidDecoder::ValuePtr;
using Path = P_KorvidDecoder::Path;
using TypePtr = std::shared_ptr<Korvid::Type>;
namespace Errors = P_KorvidDecoderErrors;

namespace {
namespace KORVID_UNITY_ID {

// The element type of a list whose items are all exact ints (int64), all
// floats (double) or all bools, which the deducer would give its vector; null
// for any other list, or an empty one.
TypePtr plainElementType(PyObject* list) {
    const Py_ssize_t length = PyList_GET_SIZE(list);
    if (length == 0)
        return nullptr;
    PyTypeObject* kind = Py_TYPE(PyList_GET_ITEM(list, 0));
    if (kind != &PyLong_Type && kind != &PyFloat_Type && kind != &PyBool_Type)
        return nullptr;
    for (Py_ssize_t i = 1; i < length; ++i)
        if (Py_TYPE(PyList_GET_ITEM(list, i)) != kind)
            return nullptr;
    if (kind == &PyLong_Type)
        return Korvid::TypeInt64::instance();
    if (kind == &PyFloat_Type)
        return Korvid::TypeDouble::instance();
    return Korvid::TypeBool::instance();
}

// Wraps an element into the element type when that is a variant and the
// element is not already a value of that very variant.
ValuePtr asElement(const TypePtr& elementType, ValuePtr value) {
    if (elementType->typeCode() != Korvid::TypeCode::Variant)
        return value;
    const auto own = value->type();
    if (own->typeCode() == elementType->typeCode() && own->runtimeId() == elementType->runtimeId())
        return value;
    return Korvid::ValueVariant::make(std::static_pointer_cast<Korvid::TypeVariant>(elementType), std::move(value));
}

// Deduces items 0 .. length−1 of a list or tuple, each under "at(i)".
std::vector<ValuePtr> deduceItems(Path& path, PyObject* sequence) {
    const Py_ssize_t length = PySequence_Length(sequence);
    if (length < 0)
        P_KorvidThrowPythonError();
    std::vector<ValuePtr> values;
    values.reserve(static_cast<std::size_t>(length));
    for (Py_ssize_t i = 0; i < length; ++i) {
        P_KorvidPathSegment at(path, P_KorvidAt(static_cast<uint64_t>(i)));
        P_KorvidRef item(PySequence_GetItem(sequence, i));
        values.push_back(P_KorvidDecoder::deduce(path, item.checked()));
    }
    return values;
}

// The vector of a list of plain ints, floats or bools, made as the typed
// decoder makes a vector of the kind, which is what deducing each item and
// appending it gives; null, with nothing done, for any other list.
ValuePtr deducePlainList(Path& path, PyObject* list) {
    if (!PyList_CheckExact(list))
        return nullptr;
    auto elementType = plainElementType(list);
    if (elementType == nullptr)
        return nullptr;
    {
        // Each item would open a level of its own: the first that may not
        // be opened refuses the list as it would.
        const P_KorvidNesting item(" while deducing a korvid value", false);
        if (!item.entered())
            P_KorvidThrowPythonError();
    }
    auto vector = Korvid::ValueVector::make(Korvid::TypeVector::make(elementType), false,
                                            Korvid::StreamBinaryCodec::instance());
    P_KorvidDecodeNumberItems(path, list, static_cast<uint64_t>(PyList_GET_SIZE(list)), *vector);
    return vector;
}

} // namespace KORVID_UNITY_ID
} // namespace

ValuePtr P_KorvidDecoder::deduceValue(Path& path, PyObject* object) { return deduce(path, object); }

ValuePtr P_KorvidDecoder::deduce(Path& path, PyObject* object) {
    // Data nested a million deep raises RecursionError.
    const P_KorvidNesting level(" while deducing a korvid value", false);
    if (!level.entered())
        P_KorvidThrowPythonError();
    P_KorvidCountItem();
    for (const Korvid::TypeCode code : P_KorvidValueClassOrder) {
        PyTypeObject* valueClass = P_KorvidClassAt(P_KorvidValueClassOfCode[static_cast<std::size_t>(code)]);
        if (valueClass == nullptr || P_KorvidIsBuiltIn(object))
            break;
        if (auto held = P_KorvidHeldValue(object, valueClass))
            return held;
    }
    if (object == Py_None)
        return Korvid::ValueVoid::make();
    if (PyBool_Check(object))
        return decodeBool(path, object);
    if (PyLong_Check(object))
        return decodeInt64(path, object);
    if (PyFloat_Check(object))
        return decodeDouble(path, object);
    if (PyUnicode_Check(object))
        return decodeString(path, object);
    if (PyObject_CheckBuffer(object))
        return decodeBlobBuffer(path, object);
    if (PyTuple_Check(object))
        return deduceTuple(path, object);
    if (PyList_Check(object))
        return deduceList(path, object);
    if (PyDict_Check(object))
        return deduceDict(path, object);
    if (PySet_Check(object))
        return deduceSet(path, object);
    throw Errors::unhandledPythonType(path, P_KorvidTypeName(object));
}

TypePtr P_KorvidDecoder::deduceElementType(const std::vector<ValuePtr>& values, TypePtr&& defaultType) {
    if (values.empty())
        return std::move(defaultType);
    std::map<std::string, TypePtr> types; // by representation, byte order; the first type seen stays
    TypePtr last; // items of one type object come in runs: each run is looked at once
    for (const auto& value : values) {
        auto type = value->type();
        if (type == last)
            continue;
        last = type;
        types.emplace(type->representation(), std::move(type));
    }
    if (types.size() == 1)
        return types.begin()->second;
    std::vector<TypePtr> alternatives;
    alternatives.reserve(types.size());
    for (auto& [text, type] : types)
        alternatives.push_back(type);
    return Korvid::TypeVariant::make(std::move(alternatives));
}

ValuePtr P_KorvidDecoder::deduceList(Path& path, PyObject* list) {
    P_KorvidPathSegment pushed(path, "List");
    if (auto plain = KORVID_UNITY_ID::deducePlainList(path, list))
        return plain;
    const auto values = KORVID_UNITY_ID::deduceItems(path, list);
    auto elementType = deduceElementType(values, Korvid::TypeAny::instance());
    auto vector = Korvid::ValueVector::make(Korvid::TypeVector::make(elementType), false,
                                            Korvid::StreamBinaryCodec::instance());
    vector->reserve(values.size());
    for (const auto& value : values) {
        P_KorvidCountItem();
        vector->append(KORVID_UNITY_ID::asElement(elementType, value));
    }
    return vector;
}

ValuePtr P_KorvidDecoder::deduceTuple(Path& path, PyObject* tuple) {
    P_KorvidPathSegment pushed(path, "Tuple");
    auto values = KORVID_UNITY_ID::deduceItems(path, tuple);
    std::vector<TypePtr> types;
    types.reserve(values.size());
    for (const auto& value : values)
        types.push_back(value->type());
    return Korvid::ValueTuple::make(Korvid::TypeTuple::make(std::move(types)), std::move(values));
}

ValuePtr P_KorvidDecoder::deduceDict(Path& path, PyObject* dict) {
    P_KorvidPairs pairs(dict);
    std::vector<ValuePtr> keys, values;
    keys.reserve(static_cast<std::size_t>(pairs.size()));
    values.reserve(static_cast<std::size_t>(pairs.size()));
    PyObject *keyObject = nullptr, *valueObject = nullptr;
    for (uint64_t j = 0; pairs.next(path, keyObject, valueObject); ++j) {
        P_KorvidPathSegment at(path, P_KorvidAt(j));
        {
            P_KorvidPathSegment key(path, "key");
            keys.push_back(deduce(path, keyObject));
        }
        P_KorvidPathSegment value(path, "value");
        values.push_back(deduce(path, valueObject));
    }
    auto keyType = deduceElementType(keys, Korvid::TypeString::instance());
    auto valueType = deduceElementType(values, Korvid::TypeAny::instance());
    auto map = Korvid::ValueMap::make(Korvid::TypeMap::make(keyType, valueType));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        P_KorvidCountItem();
        map->set(KORVID_UNITY_ID::asElement(keyType, keys[i]), KORVID_UNITY_ID::asElement(valueType, values[i]));
    }
    return map;
}

ValuePtr P_KorvidDecoder::deduceSet(Path& path, PyObject* set) {
    P_KorvidRef list(PySequence_List(set));
    const Py_ssize_t count = PyList_Size(list.checked());
    std::vector<ValuePtr> values;
    values.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i)
        values.push_back(deduce(path, PyList_GET_ITEM(list.get(), i)));
    auto elementType = deduceElementType(values, Korvid::TypeInt64::instance());
    auto result = Korvid::ValueSet::make(Korvid::TypeSet::make(elementType));
    for (const auto& value : values) {
        P_KorvidCountItem();
        result->add(KORVID_UNITY_ID::asElement(elementType, value));
    }
    return result;
}
