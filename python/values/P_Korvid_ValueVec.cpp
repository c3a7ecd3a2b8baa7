// The Python class korvid.ValueVec: vec values, seamless with a Python sequence of numbers.
#include "P_KorvidContainer.h"
#include "P_KorvidEncoder.h"

#include "Korvid_TypeVec.h"
#include "Korvid_ValueVec.h"

P_KORVID_VALUE_FAMILY(ValueVec)

namespace {
namespace KORVID_UNITY_ID {

using Korvid::ValueVec;

struct Kind : P_KorvidContainerKind<ValueVec, Korvid::TypeVec, P_KORVID_CLASS_SLOT(ValueVec),
                                    P_KORVID_CLASS_SLOT(TypeVec)> {
    static constexpr const char* root = "P_Korvid_ValueVec.tp_new";
    static constexpr const char* keywords[] = {"type_vec", "initial_value", nullptr};
    static P_KorvidValuePtr decode(P_KorvidDecoder::Path& path, PyObject* object, const std::shared_ptr<TypeRuntime>& type) {
        return P_KorvidDecoder::decodeVec(path, object, type);
    }
    static PyObject* wrap(P_KorvidValuePtr&& vec) { return P_Korvid_ValueVec_New(std::move(vec)); }
    // Indexing with v[i] gives the encoded form, as a subscript has no room for an option; the at
    // method lets the caller choose.
    static PyObject* item(const P_KorvidValuePtr& component) { return P_Korvid::valueToPythonEncoded(component); }
};
// A named array rather than a literal at the point of use: the text is a template argument of
// P_KorvidValueItem, and C++ does not accept a string literal there.
constexpr char kNegativeIndex[] = "vec index out of range";
using Common = P_KorvidValueKind<Kind>;

std::shared_ptr<ValueVec> vecOf(PyObject* self) { return Common::shared(self); }

// Common end of set and assignItem, which refuse negative indices first. It must run inside their
// P_KorvidCall wrappers, since errors leave it as C++ exceptions. The upper bound is left to
// ValueVec::set.
void store(PyObject* self, uint64_t index, PyObject* object) {
    auto vec = vecOf(self);
    // The component is converted to the element type before set is entered, so a failed conversion
    // leaves the vec as it was. For the same reason, an index past the end together with an
    // unsuitable value reports the value first.
    vec->set(index, P_Korvid::checkValue(object, vec->typeVec()->elementType()));
}

PyObject* set(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "value", nullptr};
    long long index = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "LO", P_KorvidKeywords(keywords), &index, &object))
        return nullptr;
    return P_KorvidCall([&] {
        // set does not count from the end. Without this test the cast in the call below would turn
        // -1 into 18446744073709551615.
        if (index < 0)
            P_KorvidThrowIndexError("Vec index out of range");
        store(self, static_cast<uint64_t>(index), object);
        Py_RETURN_NONE;
    });
}

PyObject* at(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"index", "encoded", nullptr};
    long long index = 0;
    int encoded = 1;
    // The $ makes encoded keyword-only, and the p format writes an int, hence an int flag and not
    // a bool.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "L|$p", P_KorvidKeywords(keywords), &index, &encoded))
        return nullptr;
    return P_KorvidCall([&] {
        // at(-1) is refused here, while v[-1] works: for a subscript the interpreter adds the
        // length before it calls the slot.
        if (index < 0)
            P_KorvidThrowIndexError("Vec index out of range");
        return P_Korvid::valueToPython(vecOf(self)->at(static_cast<uint64_t>(index)), encoded != 0);
    });
}

PyObject* toTuple(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidEncoder::encodeTupleVec(vecOf(self)); });
}

int assignItem(PyObject* self, Py_ssize_t index, PyObject* object) {
    return P_KorvidCallInt([&] {
        // The interpreter uses this same slot for del v[i], with a null object. The size is part
        // of the vec type, so a component can be replaced but not removed.
        if (object == nullptr)
            P_KorvidThrow(PyExc_TypeError, "object doesn't support item deletion");
        // The length has been added once already, so an index still negative lies before the first
        // component: with three components, v[-4] arrives as -1.
        if (index < 0)
            P_KorvidThrowIndexError("vec index out of range");
        store(self, static_cast<uint64_t>(index), object);
        return 0;
    });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_COMMON_ROWS(Kind),
    P_KORVID_VALUE_REPRESENTATION_ROW(Kind, "Return the value written out: the components between square "
                                            "brackets,\ncomma separated."),
    P_KORVID_VALUE_DESCRIPTION_ROW(Kind, "description($self, *, namespace=None)\n--\n\nReturn the value written out, "
                                         "then the vec type, as <value>:<type>.\n\nnamespace qualifies the type name."),
    P_KORVID_VALUE_CAST_ROW(Kind, "a vec<element_type, size>"),
    {"type_vec", P_KorvidValueType<Kind, &ValueVec::typeVec>, METH_NOARGS, "type_vec($self)\n--\n\nReturn the type vec<element_type, size>."},
    P_KORVID_TEXT_METHOD("set", set, "set($self, index, value)\n--\n\nSet the value at index."),
    P_KORVID_TEXT_METHOD("at", at, "at($self, index, *, encoded=True)\n--\n\nReturn the value at index." P_KORVID_ENCODED_DOC),
    {"size", P_KorvidValueSize<Kind, &ValueVec::size>, METH_NOARGS, "size($self)\n--\n\nReturn the number of elements."},
    {"to_tuple", toTuple, METH_NOARGS, "to_tuple($self)\n--\n\nReturn a tuple."},
    {nullptr, nullptr, 0, nullptr},
};

// The length slot matters to the item slots too: the interpreter uses it to turn a negative
// subscript into a position, so with three components v[-1] reaches them as 2.
PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueVec, Kind),
    {Py_tp_doc, const_cast<char*>("ValueVec(type_vec [, initial_value])\n--\n\nA value of type vec<numeric_type, size>. "
                                  "Seamless with a Python\nseq[int|real].\n\nOr use Value.create(type_vec [, "
                                  "initial_value]).")},
    {Py_tp_new, reinterpret_cast<void*>(P_KorvidNewOfType<Kind>)},
    {Py_tp_methods, methods},
    {Py_sq_length, reinterpret_cast<void*>(P_KorvidValueLength<Kind>)},
    {Py_sq_item, reinterpret_cast<void*>(P_KorvidValueItem<Kind, kNegativeIndex>)},
    {Py_sq_ass_item, reinterpret_cast<void*>(assignItem)},
    {0, nullptr},
};

P_KORVID_VALUE_SPEC(ValueVec, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueVec, KORVID_UNITY_ID::spec)
