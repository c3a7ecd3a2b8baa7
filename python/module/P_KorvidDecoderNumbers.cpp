// The typed decoder's way through a list or tuple of plain Python bools, ints
// or floats into a vector of bool or of a number kind: the payloads are read
// straight from the items and made into values in runs (or, for a packed
// vector, encoded in blocks), with no decoding path kept per item. Any item
// that is not such a plain object within the kind's range goes through the
// decoder one by one, so that what is stored and what is refused, with its
// message, are what the item by item decoding gives.

#include "P_KorvidDecoderShared.h"

#include "Korvid_TypeVector.h"
#include "Korvid_ValueBool.h"
#include "Korvid_ValueDouble.h"
#include "Korvid_ValueFloat.h"
#include "Korvid_ValueInt16.h"
#include "Korvid_ValueInt32.h"
#include "Korvid_ValueInt64.h"
#include "Korvid_ValueInt8.h"
#include "Korvid_ValueRun.h"
#include "Korvid_ValueUInt16.h"
#include "Korvid_ValueUInt32.h"
#include "Korvid_ValueUInt64.h"
#include "Korvid_ValueUInt8.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVectorStoreGeneric.h"
#include "Korvid_ValueVectorStoreSized.h"
#include "Korvid_ValueVisit.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

using Korvid::TypeCode;
using ValuePtr = P_KorvidDecoder::ValuePtr;
using Path = P_KorvidDecoder::Path;

namespace {
namespace KORVID_UNITY_ID {

// The payload of a plain item, where the decoder would take it without a
// question: false for anything else (the error of a failed conversion is
// cleared, for the decoder to raise its own).
template <class Kind>
bool plainPayload(PyObject* item, typename Kind::Payload& payload) {
    using Payload = typename Kind::Payload;
    if constexpr (std::is_same_v<Payload, bool>) {
        if (item != Py_True && item != Py_False)
            return false;
        payload = item == Py_True;
        return true;
    } else if constexpr (std::is_floating_point_v<Payload>) {
        // Exactly a float or an int, as the decoder asks.
        double number = 0;
        if (PyFloat_CheckExact(item)) {
            number = PyFloat_AS_DOUBLE(item);
        } else if (PyLong_CheckExact(item)) {
            number = PyLong_AsDouble(item);
            if (number == -1.0 && PyErr_Occurred() != nullptr) {
                PyErr_Clear();
                return false;
            }
        } else {
            return false;
        }
        if constexpr (std::is_same_v<Payload, float>) {
            constexpr double largest = std::numeric_limits<float>::max();
            if (std::isfinite(number) && (number < -largest || number > largest))
                return false;
        }
        payload = static_cast<Payload>(number);
        // Every NaN is the one NaN of the kind, as its values are made.
        if (std::isnan(payload))
            payload = Kind::NaN()->value();
        return true;
    } else {
        // Any int the decoder takes; an int of a subclass of its own, rare,
        // is left to it.
        if (!PyLong_CheckExact(item) && !PyBool_Check(item))
            return false;
        if constexpr (std::is_unsigned_v<Payload>) {
            const unsigned long long number = PyLong_AsUnsignedLongLong(item);
            if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
                PyErr_Clear();
                return false;
            }
            if (number > std::numeric_limits<Payload>::max())
                return false;
            payload = static_cast<Payload>(number);
        } else {
            const long long number = PyLong_AsLongLong(item);
            if (number == -1 && PyErr_Occurred() != nullptr) {
                PyErr_Clear();
                return false;
            }
            if (number < std::numeric_limits<Payload>::min() || number > std::numeric_limits<Payload>::max())
                return false;
            payload = static_cast<Payload>(number);
        }
        return true;
    }
}

// Item i, borrowed, while the sequence still has it; null past its end.
PyObject* itemOf(PyObject* sequence, bool list, uint64_t i) {
    const Py_ssize_t index = static_cast<Py_ssize_t>(i);
    if (list)
        return index < PyList_GET_SIZE(sequence) ? PyList_GET_ITEM(sequence, index) : nullptr;
    return PyTuple_GET_ITEM(sequence, index);
}

// The elements of a generic vector, made in runs and then handed to the
// store at once: the vector's checks hold for them, each being of the kind.
template <class Kind>
void decodeGeneric(Path& path, PyObject* sequence, bool list, uint64_t length, Korvid::ValueVector& vector) {
    const auto& elementType = vector.typeVector()->elementType();
    std::vector<ValuePtr> values;
    values.reserve(length);
    [[maybe_unused]] Korvid::ValueRun<Kind> run;
    for (uint64_t i = 0; i < length; ++i) {
        P_KorvidCountItem();
        PyObject* item = itemOf(sequence, list, i);
        typename Kind::Payload payload;
        if (item == nullptr || !plainPayload<Kind>(item, payload)) {
            values.push_back(P_KorvidDecodeItem(path, sequence, i, elementType));
            continue;
        }
        if constexpr (std::is_same_v<Kind, Korvid::ValueBool>)
            values.push_back(payload ? Korvid::ValueBool::True() : Korvid::ValueBool::False());
        else
            values.push_back(Kind::make(payload, run, length - i));
    }
    static_cast<Korvid::ValueVectorStoreGeneric&>(vector.storage()).assign(std::move(values));
}

// The payloads of a packed vector, encoded a block at a time; an item the
// decoder takes is appended as its value, after the block before it.
template <class Kind>
void decodePacked(Path& path, PyObject* sequence, bool list, uint64_t length, Korvid::ValueVector& vector) {
    const auto& elementType = vector.typeVector()->elementType();
    auto& store = static_cast<Korvid::ValueVectorStoreSized&>(vector.storage());
    vector.reserve(length);
    constexpr uint64_t block = 1024;
    typename Kind::Payload payloads[block];
    uint64_t pending = 0;
    for (uint64_t i = 0; i < length; ++i) {
        P_KorvidCountItem();
        PyObject* item = itemOf(sequence, list, i);
        if (item != nullptr && plainPayload<Kind>(item, payloads[pending])) {
            if (++pending == block) {
                store.appendPayloads<Kind>(payloads, pending);
                pending = 0;
            }
            continue;
        }
        store.appendPayloads<Kind>(payloads, pending);
        pending = 0;
        vector.append(P_KorvidDecodeItem(path, sequence, i, elementType));
    }
    store.appendPayloads<Kind>(payloads, pending);
}

template <class Kind>
void decodeKind(Path& path, PyObject* sequence, bool list, uint64_t length, Korvid::ValueVector& vector) {
    if (vector.isPackSized())
        decodePacked<Kind>(path, sequence, list, length, vector);
    else
        decodeGeneric<Kind>(path, sequence, list, length, vector);
}

} // namespace KORVID_UNITY_ID
} // namespace

bool P_KorvidDecodeNumberItems(Path& path, PyObject* sequence, uint64_t length, Korvid::ValueVector& vector) {
    const bool list = PyList_CheckExact(sequence);
    if (!list && !PyTuple_CheckExact(sequence))
        return false;
    return Korvid::visitType(*vector.typeVector()->elementType(), Korvid::Overloaded{
        [&](const Korvid::TypeOfCategory<Korvid::TypeCategory::Bool, Korvid::TypeCategory::Integer,
                                         Korvid::TypeCategory::Real> auto& element) {
            using Kind = Korvid::ValueClass<Korvid::typeClassCode<std::remove_cvref_t<decltype(element)>>>;
            KORVID_UNITY_ID::decodeKind<Kind>(path, sequence, list, length, vector);
            return true;
        },
        // The other kinds are decoded item by item.
        [](const auto&) { return false; },
    });
}
