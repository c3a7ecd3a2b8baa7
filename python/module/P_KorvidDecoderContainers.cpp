// The typed decoder's container kinds: vec, mat, tuple, optional, vector,
// set, map and xarray.

#include "P_KorvidDecoderShared.h"

#include "Korvid_TypeMap.h"
#include "Korvid_TypeMat.h"
#include "Korvid_TypeOptional.h"
#include "Korvid_TypeSet.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueXArray.h"

using ValuePtr = P_KorvidDecoder::ValuePtr;
using Path = P_KorvidDecoder::Path;
namespace Errors = P_KorvidDecoderErrors;

// Fetches one member and decodes it under its "at(i)" segment. The new reference keeps the member
// alive while it is decoded, even if Python code run meanwhile removes it from the sequence. If
// the sequence has shrunk, the fetch itself fails instead of reading past the end.
ValuePtr P_KorvidDecodeItem(Path& path, PyObject* sequence, uint64_t index, const std::shared_ptr<Korvid::Type>& type) {
    P_KorvidRef item(PySequence_GetItem(sequence, static_cast<Py_ssize_t>(index)));
    P_KorvidPathSegment at(path, P_KorvidAt(index));
    return P_KorvidDecoder::decode(path, item.checked(), type);
}

// The size is part of the type, so the length is checked against it before the value is created
// and filled.
ValuePtr P_KorvidDecoder::decodeVec(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVec>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueVec), type))
        return held;
    // Pushed after the attempt to share an existing value, so errors from that step do not carry
    // the "vec" segment.
    P_KorvidPathSegment pushed(path, "vec");
    const uint64_t length = P_KorvidSequenceOfLength(path, object, type->size());
    auto vec = Korvid::ValueVec::make(type);
    for (uint64_t i = 0; i < length; ++i)
        vec->set(i, P_KorvidDecodeItem(path, object, i, type->elementType()));
    return vec;
}

// Reads a sequence of columns, each a sequence of rows: with 2 columns and 3 rows, [[1, 2, 3], [4,
// 5, 6]] puts 4 at column 1, row 0.
ValuePtr P_KorvidDecoder::decodeMat(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMat>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueMat), type))
        return held;
    P_KorvidPathSegment pushed(path, "mat");
    const uint64_t columns = P_KorvidSequenceOfLength(path, object, type->columns());
    auto mat = Korvid::ValueMat::make(type);
    for (uint64_t c = 0; c < columns; ++c) {
        P_KorvidRef column(PySequence_GetItem(object, static_cast<Py_ssize_t>(c)));
        // A column without a length gets the size error, with the
        // interpreter's error cleared; its count reads as 0.
        const Py_ssize_t measured = PyObject_Length(column.checked());
        if (measured < 0)
            PyErr_Clear();
        const uint64_t rows = measured < 0 ? 0 : static_cast<uint64_t>(measured);
        // Thrown before an "at" segment is pushed, so the path ends at "mat" and does not tell
        // which column was wrong.
        if (measured < 0 || rows != type->rows())
            throw Errors::expectedSeqOfSize(path, rows, type->rows());
        for (uint64_t r = 0; r < rows; ++r) {
            P_KorvidRef item(PySequence_GetItem(column.get(), static_cast<Py_ssize_t>(r)));
            // Column first, then row: the 4 in the example above is at "at(1,0)".
            P_KorvidPathSegment at(path, "at(" + std::to_string(c) + "," + std::to_string(r) + ")");
            mat->set(c, r, decode(path, item.checked(), type->elementType()));
        }
    }
    return mat;
}

ValuePtr P_KorvidDecoder::decodeTuple(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeTuple>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueTuple), type))
        return held;
    P_KorvidPathSegment pushed(path, "tuple");
    const auto& types = type->types();
    // The loop indexes `types` with this length, so it relies on the check against `types.size()`.
    const uint64_t length = P_KorvidSequenceOfLength(path, object, types.size());
    Korvid::ValueTuple::Values members;
    members.reserve(length);
    for (uint64_t i = 0; i < length; ++i)
        members.push_back(P_KorvidDecodeItem(path, object, i, types[i]));
    // The tuple is made once its members are complete, so a member that fails leaves no
    // half-filled tuple behind.
    return Korvid::ValueTuple::make(type, std::move(members));
}

ValuePtr P_KorvidDecoder::decodeOptional(Path& path, PyObject* object,
                                         const std::shared_ptr<Korvid::TypeOptional>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueOptional), type))
        return held;
    // For an optional of an optional, None gives the empty outer one, since the inner type is not
    // consulted.
    if (object == Py_None)
        return Korvid::ValueOptional::make(type);
    P_KorvidPathSegment pushed(path, "optional");
    return Korvid::ValueOptional::make(type, decode(path, object, type->elementType()));
}

ValuePtr P_KorvidDecoder::decodeVector(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeVector>& type,
                                       bool packSized, const std::shared_ptr<Korvid::StreamCodecInstancing>& codec) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueVector), type))
        return held;
    P_KorvidPathSegment pushed(path, "vector");
    const uint64_t length = P_KorvidSequenceLength(path, object);
    // Created before the items are read because the number shortcut writes straight into it.
    auto vector = Korvid::ValueVector::make(type, packSized, codec);
    // Tries to read the items as plain numbers in one go. On false the loop below appends from
    // item 0, so the shortcut must then have left the vector empty.
    if (P_KorvidDecodeNumberItems(path, object, length, *vector))
        return vector;
    vector->reserve(length);
    for (uint64_t i = 0; i < length; ++i)
        vector->append(P_KorvidDecodeItem(path, object, i, type->elementType()));
    return vector;
}

ValuePtr P_KorvidDecoder::decodeSet(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeSet>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueSet), type))
        return held;
    P_KorvidPathSegment pushed(path, "set");
    auto set = Korvid::ValueSet::make(type);
    // A list or tuple is read in place, an item at a time, as a vector's
    // items are: a copy would touch every item in one uncounted pass first,
    // which Ctrl-C could not stop.
    if (PyList_CheckExact(object) || PyTuple_CheckExact(object)) {
        // Reached for exact lists and tuples; a subclass may define its own iteration and goes
        // through the copy below.
        const uint64_t length = P_KorvidSequenceLength(path, object);
        for (uint64_t i = 0; i < length; ++i)
            set->add(P_KorvidDecodeItem(path, object, i, type->elementType()));
        return set;
    }
    // Accepts whatever can be iterated, such as a set or a generator; a dict contributes its keys.
    P_KorvidRef list(PySequence_List(object));
    if (list.get() == nullptr) {
        // Not iterable: the decoder's own error, naming the set.
        PyErr_Clear();
        throw Errors::expectedType(path, P_KorvidTypeName(object), "seq type");
    }
    const Py_ssize_t length = PyList_GET_SIZE(list.get());
    for (Py_ssize_t i = 0; i < length; ++i) {
        // The index is the position in the copied list, which for a Python set follows its
        // iteration order.
        P_KorvidPathSegment at(path, P_KorvidAt(static_cast<uint64_t>(i)));
        // The item is a borrowed reference; `list` owns it and stays alive until the loop is done.
        set->add(decode(path, PyList_GET_ITEM(list.get(), i), type->elementType()));
    }
    return set;
}

// Requires a dict or a dict subclass, and checks this after pushing "map" so that the refusal
// names the map.
ValuePtr P_KorvidDecoder::decodeMap(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeMap>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueMap), type))
        return held;
    P_KorvidPathSegment pushed(path, "map");
    auto map = Korvid::ValueMap::make(type);
    if (!PyDict_Check(object))
        throw Errors::expectedType(path, P_KorvidTypeName(object), "dict");
    P_KorvidPairs pairs(object);
    PyObject *keyObject = nullptr, *valueObject = nullptr;
    for (uint64_t i = 0; pairs.next(path, keyObject, valueObject); ++i) {
        // Positions follow the order in which the pairs arrive: a bad value in the second pair is
        // reported at "map.at(1).value".
        P_KorvidPathSegment at(path, P_KorvidAt(i));
        ValuePtr key;
        {
            // The inner block ends this segment before "value" is pushed; otherwise a bad value
            // would be reported under "key.value".
            P_KorvidPathSegment keySegment(path, "key");
            key = decode(path, keyObject, type->keyType());
        }
        P_KorvidPathSegment valueSegment(path, "value");
        map->set(key, decode(path, valueObject, type->elementType()));
    }
    return map;
}

// Works like `decodeVector`, but without the number shortcut or a reserve, so its members are
// decoded one by one.
ValuePtr P_KorvidDecoder::decodeXArray(Path& path, PyObject* object, const std::shared_ptr<Korvid::TypeXArray>& type) {
    if (auto held = P_KorvidHeldValueOfType(path, object, P_KORVID_CLASS(ValueXArray), type))
        return held;
    P_KorvidPathSegment pushed(path, "xarray");
    const uint64_t length = P_KorvidSequenceLength(path, object);
    auto xarray = Korvid::ValueXArray::make(type);
    for (uint64_t i = 0; i < length; ++i)
        xarray->append(P_KorvidDecodeItem(path, object, i, type->elementType()));
    return xarray;
}
