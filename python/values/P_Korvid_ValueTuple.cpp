// The Python class korvid.ValueTuple: tuple values, seamless with a Python sequence.
#include "P_KorvidContainer.h"
#include "P_KorvidValueCycle.h"
#include "P_KorvidValueIters.h"

#include "Korvid_TypeTuple.h"
#include "Korvid_ValueTuple.h"

P_KORVID_VALUE_FAMILY(ValueTuple)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueTuple;
using TuplePtr = std::shared_ptr<ValueTuple>;

// Hooks for the shared templates. Unlike the set's item, the one here passes the member on without
// copying it: a tuple's order is by position, so a change to a member cannot disturb it.
struct Kind
    : P_KorvidContainerKind<ValueTuple, Korvid::TypeTuple, P_KORVID_CLASS_SLOT(ValueTuple),
                            P_KORVID_CLASS_SLOT(TypeTuple)> {
    static constexpr const char* root = "P_Korvid_ValueTuple.tp_new";
    static constexpr const char* keywords[] = {"type_tuple", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeTuple(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& tuple) { return P_Korvid_ValueTuple_New(std::move(tuple)); }
    static PyObject* item(const P_KorvidValuePtr& member) { return P_Korvid::valueToPythonEncoded(member); }
};
// One message for at, set, replace and subscripts. It covers indexes that are too large as well as
// negative ones.
constexpr char kNegativeIndex[] = "Tuple index out of range";
using Common = P_KorvidValueKind<Kind>;

TuplePtr tupleOf(PyObject* self) { return Common::shared(self); }

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "encoded", nullptr};
    unsigned long long index = 0;
    int encoded = 1;
    // "O&" consumes two arguments, the converter and then the address it fills, so these must stay
    // side by side and in this order.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O&|$p", P_KorvidKeywords(keywords), P_KorvidUInt64Converter, &index, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        auto tuple = tupleOf(self);
        // Tested here, before the member is called, so a bad index gets this class's own message.
        if (!tuple->isAValidIndex(index))
            P_KorvidThrowIndexError(kNegativeIndex);
        return P_Korvid::valueToPython(tuple->at(index), encoded != 0);
    });
}

// set and replace: the index is checked before the value is converted
// against the member type at that index.
template <class Apply>
PyObject* withMember(PyObject* self, PyObject* args, PyObject* kwargs, Apply&& apply) {
    static const char* keywords[] = {"index", "value", nullptr};
    long long index = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "LO", P_KorvidKeywords(keywords), &index, &object))
        return nullptr;
    return P_KorvidCall([&] {
        auto tuple = tupleOf(self);
        // The sign is tested first and stops the evaluation, so a negative number is never cast:
        // -1 would become 18446744073709551615.
        if (index < 0 || !tuple->isAValidIndex(static_cast<uint64_t>(index)))
            P_KorvidThrowIndexError(kNegativeIndex);
        const auto position = static_cast<uint64_t>(index);
        // The subscript into types() relies on the range test above. Each position has its own
        // type: in a tuple<int, string>, a value for index 1 is checked against string, whatever
        // stands at index 0.
        return apply(*tuple, position, P_Korvid::checkValue(object, tuple->typeTuple()->types()[position]));
    });
}

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withMember(self, args, kwargs, [](ValueTuple& tuple, uint64_t index, P_KorvidValuePtr value) {
        // Changes the tuple in place, so a value that itself holds this tuple is refused; storing
        // it would make the tuple contain itself.
        tuple.set(index, P_KorvidRefuseCycle(tuple, std::move(value)));
        Py_RETURN_NONE;
    });
}

PyObject* replace(PyObject* self, PyObject* args, PyObject* kwargs) {
    return withMember(self, args, kwargs, [](ValueTuple& tuple, uint64_t index, P_KorvidValuePtr value) {
        // Builds a new tuple and leaves this one as it was. No cycle test is needed: a value that
        // holds the old tuple does not hold the new one.
        return P_Korvid::wrapValue(tuple.replace(index, std::move(value)));
    });
}

PyObject* iterate(PyObject* self) {
    // The iterator is given the shared pointer, so the tuple stays alive even if the Python object
    // that wraps it goes away during a loop.
    return P_KorvidCall([&] { return P_Korvid_ValueTupleIter_New(tupleOf(self)); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_ROWS(Kind, "Return the value written out: the members between square brackets, comma\nseparated.",
                        "a tuple"),
    {"type_tuple", P_KorvidValueType<Kind, &ValueTuple::typeTuple>, METH_NOARGS, "type_tuple($self)\n--\n\nReturn the type tuple<T0,...>."},
    {"size", P_KorvidValueSize<Kind, &ValueTuple::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    {"empty", P_KorvidValueBool<Kind, &ValueTuple::empty>, METH_NOARGS, "empty($self)\n--\n\nReturn True if the container is empty."},
    P_KORVID_TEXT_METHOD("at", at, "at($self, index, *, encoded=True)\n--\n\nReturn the value at index." P_KORVID_ENCODED_DOC),
    P_KORVID_TEXT_METHOD("set", set, "set($self, index, value)\n--\n\nSet the value at index."),
    P_KORVID_TEXT_METHOD("replace", replace,
                         "replace($self, index, value)\n--\n\nReturn a copy of the tuple with value at index."),
    {nullptr, nullptr, 0, nullptr},
};

// The length and item slots also make the class usable as a plain sequence. With the length known,
// PySequence_GetItem turns t[-1] on a tuple of two into index 1 before the item slot sees it.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueTuple, Kind),
    {Py_tp_doc, const_cast<char*>("ValueTuple(type_tuple [, initial_value])\n--\n\nA value of type tuple<T0, ...>. "
                                  "Seamless with a Python seq[object].\n\nOr use Value.create(type_tuple [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_tp_iter, reinterpret_cast<void*>(iterate)},
    {Py_sq_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_sq_item, reinterpret_cast<void*>(P_KorvidValueItem<Kind, kNegativeIndex>)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueTuple, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueTuple, KORVID_UNITY_ID::spec)
