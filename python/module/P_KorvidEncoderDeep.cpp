// The deep encoder: a value projected all the way down onto plain Python data, or its JSON form.
#include "P_KorvidEncoderDeep.h"

#include "P_KorvidDecoder.h"
#include "P_KorvidEncoder.h"
#include "P_KorvidNesting.h"
#include "P_KorvidWaitCheck.h"
#include "P_KorvidWrap.h"

#include "Korvid_Base64.h"
#include "Korvid_StreamBinaryCodec.h"
#include "Korvid_TypeMap.h"
#include "Korvid_TypeStructure.h"
#include "Korvid_TypeStructureField.h"
#include "Korvid_TypeTuple.h"
#include "Korvid_TypeUUId.h"
#include "Korvid_TypeVector.h"
#include "Korvid_TypeXArray.h"
#include "Korvid_TypeConcept.h"
#include "Korvid_ValueAny.h"
#include "Korvid_ValueBlob.h"
#include "Korvid_ValueBlobId.h"
#include "Korvid_ValueCommitId.h"
#include "Korvid_ValueEnumeration.h"
#include "Korvid_ValueKey.h"
#include "Korvid_ValueMap.h"
#include "Korvid_ValueMat.h"
#include "Korvid_ValueOptional.h"
#include "Korvid_ValueSet.h"
#include "Korvid_ValueStructure.h"
#include "Korvid_ValueTuple.h"
#include "Korvid_ValueUUId.h"
#include "Korvid_ValueVariant.h"
#include "Korvid_ValueVec.h"
#include "Korvid_ValueVector.h"
#include "Korvid_ValueVisit.h"
#include "Korvid_ValueXArray.h"

using Korvid::TypeCode;
using ValuePtr = std::shared_ptr<Korvid::Value>;

namespace P_KorvidEncoderDeep {

namespace {

// The cast is unchecked, so the caller must already know the value is a V, as the visitor's choice
// of overload tells it. The reference is borrowed and lasts only while the value does.
template <class V>
const V& as(const ValuePtr& value) {
    return static_cast<const V&>(*value);
}

// A list of `count` items being filled in order. Dropped half made (an
// error, Ctrl-C), it is cut to the items it holds first, so that letting it
// go walks those alone, not every empty slot of a large list.
class FilledList {
public:
    // The slots start out null; a failed allocation leaves the list null with the Python error
    // set, which the bool conversion lets the caller test.
    explicit FilledList(uint64_t count) : _list(PyList_New(static_cast<Py_ssize_t>(count))) {}
    // Runs before the member reference is dropped, so the shorter size is in place when the list
    // is freed: of 1000 slots with 3 filled, 3 are walked. After release() the reference is null
    // and the finished list is left alone.
    ~FilledList() {
        if (_list)
            Py_SET_SIZE(_list.get(), _filled);
    }
    // A copy would cut the same list to a count of its own.
    FilledList(const FilledList&) = delete;
    FilledList& operator=(const FilledList&) = delete;

    explicit operator bool() const { return static_cast<bool>(_list); }
    // Takes the reference to `item`.
    void append(PyObject* item) { PyList_SET_ITEM(_list.get(), _filled++, item); }
    // The list, full.
    PyObject* release() { return _list.release(); }

private:
    P_KorvidRef _list;
    // The next slot to fill, and so also the number of items held. append() checks no bound:
    // callers append at most `count` times.
    Py_ssize_t _filled = 0;
};

// A list of the deep members at(0) .. at(count−1).
template <class At>
PyObject* listOf(const Options& options, uint64_t count, At&& at) {
    FilledList list(count);
    if (!list)
        return nullptr;
    // The positions are asked for once each and in ascending order; encodeSet relies on this, as
    // its callback ignores the index and steps an iterator instead.
    for (uint64_t i = 0; i < count; ++i) {
        PyObject* item = encode(options, at(i));
        if (item == nullptr)
            return nullptr;
        list.append(item);
    }
    return list.release();
}

// Takes over both references, whatever the outcome, and accepts nulls, so callers can pass two
// fresh results unchecked: if one failed, the other is let go and null returned. PyTuple_Pack
// takes references of its own, hence the two releases after it.
PyObject* pair(PyObject* first, PyObject* second) {
    if (first == nullptr || second == nullptr) {
        Py_XDECREF(first);
        Py_XDECREF(second);
        return nullptr;
    }
    PyObject* tuple = PyTuple_Pack(2, first, second);
    Py_DECREF(first);
    Py_DECREF(second);
    return tuple;
}

// A Python set hashes its items, so an element whose deep form is a list, dict or set makes
// PySet_Add raise TypeError, and elements with equal forms become one. The JSON list needs no
// hashing and keeps them all, in the set's own order.
PyObject* encodeSet(const Options& options, const Korvid::ValueSet& set) {
    if (options.json) {
        auto element = set.elements().begin();
        return listOf(options, set.size(), [&](uint64_t) { return *element++; });
    }
    P_KorvidRef result(PySet_New(nullptr));
    if (result.get() == nullptr)
        return nullptr;
    for (const auto& element : set.elements()) {
        P_KorvidRef item(encode(options, element));
        if (item.get() == nullptr || PySet_Add(result.get(), item.get()) != 0)
            return nullptr;
    }
    // The local reference is dropped on return, so the caller is given a new one.
    return Py_NewRef(result.get());
}

// The JSON form is a list of (key, value) tuples, which puts no demand on the keys. The dict needs
// hashable ones: a vector key encodes to a list and raises TypeError. Keys whose deep forms are
// equal share one entry, the last value winning.
PyObject* encodeMap(const Options& options, const Korvid::ValueMap& map) {
    if (options.json) {
        FilledList list(map.size());
        if (!list)
            return nullptr;
        for (const auto& [key, value] : map.entries()) {
            P_KorvidRef first(encode(options, key));
            // With a failed key the value is not encoded, so no further work runs while the Python
            // error is set; pair() then turns the null into the failure.
            P_KorvidRef second(first ? encode(options, value) : nullptr);
            PyObject* item = pair(first.release(), second.release());
            if (item == nullptr)
                return nullptr;
            list.append(item);
        }
        return list.release();
    }
    P_KorvidRef dict(PyDict_New());
    if (dict.get() == nullptr)
        return nullptr;
    for (const auto& [key, value] : map.entries()) {
        P_KorvidRef encodedKey(encode(options, key));
        if (encodedKey.get() == nullptr)
            return nullptr;
        P_KorvidRef encodedValue(encode(options, value));
        // PyDict_SetItem takes its own references, so the two local ones are dropped at the end of
        // each turn.
        if (encodedValue.get() == nullptr || PyDict_SetItem(dict.get(), encodedKey.get(), encodedValue.get()) != 0)
            return nullptr;
    }
    return Py_NewRef(dict.get());
}

// The type's field list drives the loop, so the dict is filled in the order of the fields there,
// and each value is looked up by name. The names are the keys in both modes.
PyObject* encodeStructure(const Options& options, const ValuePtr& value) {
    const auto& structure = as<Korvid::ValueStructure>(value);
    const auto type = std::static_pointer_cast<Korvid::TypeStructure>(value->type());
    P_KorvidRef dict(PyDict_New());
    if (dict.get() == nullptr)
        return nullptr;
    for (const auto& field : type->fields()) {
        P_KorvidRef encoded(encode(options, structure.at(field->name())));
        if (encoded.get() == nullptr || PyDict_SetItemString(dict.get(), field->name().c_str(), encoded.get()) != 0)
            return nullptr;
    }
    return Py_NewRef(dict.get());
}

// An optional or any: None when empty, else what it holds.
template <class V>
PyObject* heldOrNone(const Options& options, const ValuePtr& value) {
    const auto& holder = as<V>(value);
    // Asked before unwrap(), which is reached only when something is held. Nesting is not kept: an
    // optional holding an empty optional gives None, just like an empty one.
    if (holder.isNil())
        Py_RETURN_NONE;
    return encode(options, holder.unwrap());
}

} // namespace

// The way in for a whole value; the options made here are passed by reference through the entire
// recursion.
PyObject* encodeValue(const ValuePtr& value, bool json) {
    Options options;
    options.json = json;
    return encode(options, value);
}

// Containers come back here for each member, so the item count and the depth check apply at every
// level. The result is a new reference, or null with the Python error set.
PyObject* encode(const Options& options, const ValuePtr& value) {
    P_KorvidCountItem();
    // Values nested deeper than the readers take raise RecursionError.
    const P_KorvidNesting level(" while encoding a korvid value", false);
    // The level is a named local, so it lives through the visit below and the recursion inside it.
    if (!level.entered())
        return nullptr;
    // The overloads get a plain reference, while several helpers take a shared pointer; those are
    // given the captured `value` instead.
    return Korvid::visitValue<PyObject*>(*value, Korvid::Overloaded{
        // The scalars but the identifiers and blobs, as the shallow encoder gives them.
        [&](const Korvid::ValueOfCategory<Korvid::TypeCategory::Void, Korvid::TypeCategory::Bool,
                                          Korvid::TypeCategory::Integer, Korvid::TypeCategory::Real,
                                          Korvid::TypeCategory::String> auto&) {
            return P_KorvidEncoder::encodeOrWrapValue(value);
        },
        [&](const Korvid::ValueOfCategory<Korvid::TypeCategory::Identifier> auto& id) {
            return P_Korvid::stringToPython(id.value().encoded());
        },
        [&](const Korvid::ValueBlob& blobValue) {
            const auto& blob = blobValue.blob();
            // JSON has no type for raw bytes, so the blob goes out as text.
            if (options.json)
                return P_Korvid::stringToPython(Korvid::Base64::encode(blob));
            // The size is passed explicitly, so zero bytes inside the blob are kept; the bytes
            // object holds its own copy.
            return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(blob.data()),
                                             static_cast<Py_ssize_t>(blob.size()));
        },
        [&](const Korvid::ValueVec&) {
            return P_KorvidEncoder::encodeTupleVec(std::static_pointer_cast<Korvid::ValueVec>(value));
        },
        [&](const Korvid::ValueMat&) {
            return P_KorvidEncoder::encodeTupleMat(std::static_pointer_cast<Korvid::ValueMat>(value));
        },
        [&](const Korvid::ValueTuple& tuple) -> PyObject* {
            const auto count = std::static_pointer_cast<Korvid::TypeTuple>(value->type())->types().size();
            // Built as a list first, so that a member failing halfway is handled by listOf, then
            // copied into a tuple; the list is dropped on return.
            P_KorvidRef list(listOf(options, count, [&](uint64_t i) { return tuple.at(i); }));
            return list.get() == nullptr ? nullptr : PyList_AsTuple(list.get());
        },
        [&](const Korvid::ValueOptional&) { return heldOrNone<Korvid::ValueOptional>(options, value); },
        [&](const Korvid::ValueVector& vector) {
            return listOf(options, vector.size(), [&](uint64_t i) { return vector.at(i); });
        },
        [&](const Korvid::ValueSet& set) { return encodeSet(options, set); },
        [&](const Korvid::ValueMap& map) { return encodeMap(options, map); },
        [&](const Korvid::ValueXArray&) { return encodeXArray(options, std::static_pointer_cast<Korvid::ValueXArray>(value)); },
        [&](const Korvid::ValueAny&) { return heldOrNone<Korvid::ValueAny>(options, value); },
        [&](const Korvid::ValueVariant& variant) { return encode(options, variant.unwrap()); },
        [&](const Korvid::ValueEnumeration&) { return P_Korvid::stringToPython(value->representation()); },
        [&](const Korvid::ValueStructure&) { return encodeStructure(options, value); },
        [&](const Korvid::ValueKey& key) {
            // A key becomes a pair of texts, the instance id first and the runtime id of its
            // concept second; what the key refers to is not followed.
            return pair(P_Korvid::stringToPython(key.instanceId().encoded()),
                        P_Korvid::stringToPython(key.typeConcept()->runtimeId().encoded()));
        },
        [&](Korvid::StrayValue) -> PyObject* {
            PyErr_Format(PyExc_TypeError, "P_KorvidEncoderDeep.unhandled Korvid Type '%s'.",
                         value->type()->representation().c_str());
            return nullptr;
        },
    });
}

// Gives the tuple (positions, disabled positions, elements by position). The parts are first built
// as Korvid containers and then sent through encode(), so the options shape them too: the elements
// become a dict keyed by id text, or with `json` a list of (id text, element) tuples.
PyObject* encodeXArray(const Options& options, const std::shared_ptr<Korvid::ValueXArray>& value) {
    // Taken once, so all three parts describe the same state.
    const auto layout = value->layout();
    const auto uuidType = Korvid::TypeUUId::instance();
    auto positions = Korvid::ValueVector::make(Korvid::TypeVector::make(uuidType), false,
                                               Korvid::StreamBinaryCodec::instance());
    for (const auto& position : layout.positions)
        positions->append(Korvid::ValueUUId::make(position));
    auto disabled = Korvid::ValueVector::make(Korvid::TypeVector::make(uuidType), false,
                                              Korvid::StreamBinaryCodec::instance());
    for (const auto& position : layout.disabledPositions)
        disabled->append(Korvid::ValueUUId::make(position));
    const auto type = std::static_pointer_cast<Korvid::TypeXArray>(value->type());
    auto elements = Korvid::ValueMap::make(Korvid::TypeMap::make(uuidType, type->elementType()));
    for (const auto& [position, element] : layout.values)
        elements->set(Korvid::ValueUUId::make(position), element);
    // Going through encode() adds a level: with the array itself at level 1, this vector is at
    // level 2 and its ids at level 3.
    P_KorvidRef first(encode(options, positions));
    if (first.get() == nullptr)
        return nullptr;
    P_KorvidRef second(encode(options, disabled));
    if (second.get() == nullptr)
        return nullptr;
    P_KorvidRef third(encode(options, elements));
    if (third.get() == nullptr)
        return nullptr;
    // PyTuple_Pack takes references of its own, and the three local ones are dropped on return.
    return PyTuple_Pack(3, first.get(), second.get(), third.get());
}

} // namespace P_KorvidEncoderDeep
