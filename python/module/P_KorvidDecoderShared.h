#pragma once
// What the decoder's sources share: the test for an existing value object of
// a kind, and the texts of the decoder's components.

#include "P_KorvidDecoder.h"
#include "P_KorvidDecoderErrors.h"
#include "P_KorvidFamilies.h"
#include "P_KorvidWaitCheck.h"

#include "Korvid_Value.h"

#include <tuple>

namespace Korvid {
class ValueVector;
}

extern const std::string P_KorvidDecoderComponent; // "P_Korvid.P_KorvidDecoder"

// An object of a built-in class that no korvid value class can claim (its
// class can't be reassigned), so no value class need be asked about it.
inline bool P_KorvidIsBuiltIn(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    return type == &PyLong_Type || type == &PyFloat_Type || type == &PyUnicode_Type || type == &PyBool_Type ||
           object == Py_None || type == &PyList_Type || type == &PyTuple_Type || type == &PyDict_Type ||
           type == &PySet_Type || type == &PyBytes_Type;
}

// The value an instance of the class holds (shared), or empty for another
// object. A failing instance test fails the decode.
inline std::shared_ptr<Korvid::Value> P_KorvidHeldValue(PyObject* object, PyTypeObject* valueClass) {
    if (P_KorvidIsBuiltIn(object))
        return nullptr;
    const int found = P_KorvidCheck(object, valueClass);
    if (found < 0)
        P_KorvidThrowPythonError();
    if (found == 0)
        return nullptr;
    return P_KorvidHolder<Korvid::Value>(object);
}

// The existing-value rule of the kinds with parameters: the held value, after
// checking that its type is exactly the expected one.
inline std::shared_ptr<Korvid::Value> P_KorvidHeldValueOfType(P_KorvidDecoder::Path& path, PyObject* object,
                                                               PyTypeObject* valueClass,
                                                               const std::shared_ptr<Korvid::Type>& type) {
    auto value = P_KorvidHeldValue(object, valueClass);
    if (value != nullptr)
        P_KorvidDecoder::checkSameType(P_KorvidDecoderComponent, P_KorvidDecoder::joinPath(path), type, value->type());
    return value;
}

// Decodes item i of a sequence under its "at(i)" segment.
P_KorvidDecoder::ValuePtr P_KorvidDecodeItem(P_KorvidDecoder::Path& path, PyObject* sequence, uint64_t index,
                                             const std::shared_ptr<Korvid::Type>& type);

// Fills an empty `vector` of bool or of a number kind with the `length`
// items of an exact list or tuple, as decoding them one by one and
// appending them would (see P_KorvidDecoderNumbers.cpp); false, with
// nothing done, for any other sequence or element kind.
bool P_KorvidDecodeNumberItems(P_KorvidDecoder::Path& path, PyObject* sequence, uint64_t length,
                               Korvid::ValueVector& vector);

inline const char* P_KorvidTypeName(PyObject* object) { return Py_TYPE(object)->tp_name; }

// The length of a sequence (str, bytes and bytearray included: a sequence of
// their characters or bytes): "seq type" for any other object. −1 from the
// length call fails the decode before it is compared with a count.
inline uint64_t P_KorvidSequenceLength(P_KorvidDecoder::Path& path, PyObject* object) {
    if (!PySequence_Check(object))
        throw P_KorvidDecoderErrors::expectedType(path, P_KorvidTypeName(object), "seq type");
    const Py_ssize_t length = PySequence_Length(object);
    if (length < 0)
        P_KorvidThrowPythonError();
    return static_cast<uint64_t>(length);
}

inline uint64_t P_KorvidSequenceOfLength(P_KorvidDecoder::Path& path, PyObject* object, uint64_t expected) {
    const uint64_t length = P_KorvidSequenceLength(path, object);
    if (length != expected)
        throw P_KorvidDecoderErrors::expectedSeqOfSize(path, length, expected);
    return length;
}

// What a failed try costs: the exception it threw and caught.
constexpr uint32_t P_KorvidFailedTryWeight = 50;

// Refuses with the expected-type error "mapping" an object that fails the
// mapping check. A list or a str passes it; its missing items() then fails
// with the interpreter's own error when the pairs are taken.
inline void P_KorvidCheckMapping(P_KorvidDecoder::Path& path, PyObject* object) {
    if (!PyMapping_Check(object))
        throw P_KorvidDecoderErrors::expectedType(path, P_KorvidTypeName(object), "mapping");
}

// The (key, value) pairs of a mapping in a list that nothing else holds: a
// mapping's items() may hand out a list of its own, which Python code run
// while the pairs are decoded could change under the decoder.
inline PyObject* P_KorvidOwnItems(PyObject* mapping) {
    if (PyDict_CheckExact(mapping))
        return PyDict_Items(mapping);
    P_KorvidRef items(PyMapping_Items(mapping));
    return items.get() == nullptr ? nullptr : PySequence_List(items.get());
}

// Item 0 and item 1 of a (key, value) pair out of an items list.
inline std::pair<PyObject*, PyObject*> P_KorvidPair(P_KorvidDecoder::Path& path, PyObject* pair) {
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2)
        throw P_KorvidDecoderErrors::expectedSeqOfSize(path, PyTuple_Check(pair) ? PyTuple_GET_SIZE(pair) : 0, 2);
    return {PyTuple_GET_ITEM(pair, 0), PyTuple_GET_ITEM(pair, 1)};
}

// The (key, value) pairs of a mapping, taken once as P_KorvidOwnItems takes
// them: a dict's from a copy of its own (no pair tuples to build first, so a
// large dict's conversion starts at once), another mapping's from the list
// of its items().
class P_KorvidPairs {
public:
    explicit P_KorvidPairs(PyObject* mapping)
        : _dict(PyDict_CheckExact(mapping)), _held(_dict ? PyDict_Copy(mapping) : P_KorvidOwnItems(mapping)) {
        if (_held.get() == nullptr)
            P_KorvidThrowPythonError();
    }
    Py_ssize_t size() const { return _dict ? PyDict_GET_SIZE(_held.get()) : PyList_GET_SIZE(_held.get()); }
    // The next pair, borrowed from what is held; false after the last. An
    // item of items() that is no pair is refused under `path`.
    bool next(P_KorvidDecoder::Path& path, PyObject*& key, PyObject*& value) {
        if (_dict)
            return PyDict_Next(_held.get(), &_position, &key, &value) != 0;
        if (_position >= PyList_GET_SIZE(_held.get()))
            return false;
        std::tie(key, value) = P_KorvidPair(path, PyList_GET_ITEM(_held.get(), _position++));
        return true;
    }

private:
    bool _dict;
    P_KorvidRef _held;
    Py_ssize_t _position = 0;
};
