#pragma once
// Moving objects across the boundary: runtime objects to new Python objects
// of the class of their kind, Python objects back to shares of the runtime
// objects they stand for, and the converters of scalars, texts and hashes.

#include "P_Korvid.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Korvid {
class Type;
class Value;
class TypeConcept;
class TypeName;
class UUId;
} // namespace Korvid

namespace P_Korvid {

// Empty for an object of no type class; raises nothing.
std::shared_ptr<Korvid::Type> unwrapType(PyObject* object);
// As unwrapType, but RuntimeError "the type must be a Korvid type, not %s".
std::shared_ptr<Korvid::Type> requireType(PyObject* object);

PyObject* wrapType(const std::shared_ptr<Korvid::Type>& type);
// Empty for an object of no value class; raises nothing.
std::shared_ptr<Korvid::Value> unwrapValue(PyObject* object);
// As unwrapValue, but RuntimeError "type must be a Korvid value, not %s".
std::shared_ptr<Korvid::Value> requireValue(PyObject* object);
// The wrapper of the value's kind, sharing the value; void wraps the one
// shared void value.
PyObject* wrapValue(const std::shared_ptr<Korvid::Value>& value);
// `encoded` true: the plain encoder; false: the wrapper.
PyObject* valueToPython(const std::shared_ptr<Korvid::Value>& value, bool encoded);
PyObject* valueToPythonEncoded(const std::shared_ptr<Korvid::Value>& value);
PyObject* wrapTypeName(const Korvid::TypeName& typeName);
PyObject* wrapUUId(const Korvid::UUId& id);
PyObject* wrapBlob(std::vector<uint8_t>&& blob);
PyObject* wrapTypeConceptList(const std::vector<std::shared_ptr<Korvid::TypeConcept>>& concepts);

PyObject* boolToPython(bool value);
PyObject* uint8ToPython(uint8_t value);
PyObject* uint16ToPython(uint16_t value);
PyObject* uint32ToPython(uint32_t value);
PyObject* uint64ToPython(uint64_t value);
PyObject* int8ToPython(int8_t value);
PyObject* int16ToPython(int16_t value);
PyObject* int32ToPython(int32_t value);
PyObject* int64ToPython(int64_t value);
PyObject* floatToPython(float value);
PyObject* doubleToPython(double value);
PyObject* sizeToPython(std::size_t value);
PyObject* optionalSizeToPython(const std::optional<std::size_t>& value);
PyObject* stringToPython(const std::string& text);
PyObject* pathToPython(const std::filesystem::path& path);
PyObject* stringListToPython(const std::vector<std::string>& texts);
PyObject* stringSetToPython(const std::set<std::string>& texts);
PyObject* typeCodeToPython(uint8_t typeCode);
Py_hash_t fixHash(uint64_t hash);
PyObject* hashToPython(uint64_t hash);
const char* bufferFormat(int dataType);

// Builds a list of the final length, each item handed over; NULL (and what
// was built released) when one item fails.
template <class Container, class Make>
PyObject* listToPython(const Container& items, Make&& make) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(items.size()));
    if (list == nullptr)
        return nullptr;
    Py_ssize_t index = 0;
    for (const auto& item : items) {
        PyObject* object = make(item);
        if (object == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, index++, object);
    }
    return list;
}

template <class Container, class Make>
PyObject* setToPython(const Container& items, Make&& make) {
    PyObject* set = PySet_New(nullptr);
    if (set == nullptr)
        return nullptr;
    for (const auto& item : items) {
        PyObject* object = make(item);
        if (object == nullptr || PySet_Add(set, object) != 0) {
            Py_XDECREF(object);
            Py_DECREF(set);
            return nullptr;
        }
        Py_DECREF(object);
    }
    return set;
}

} // namespace P_Korvid
