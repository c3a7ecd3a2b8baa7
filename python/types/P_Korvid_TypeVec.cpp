// The Python class korvid.TypeVec: vec types, their element type and size.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeHelper.h"
#include "Korvid_TypeVec.h"
#include "Korvid_TypeVector.h"

// Placed ahead of Kind so that wrap can name P_Korvid_TypeVec_New.
P_KORVID_SHARED_FAMILY(TypeVec, Korvid::TypeVec)

namespace {
namespace KORVID_UNITY_ID {

// Points the shared templates at Korvid::TypeVec, including the size accessor, which this class
// uses next to the type accessors.
struct Kind : P_KorvidSharedKind<Korvid::TypeVec> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeVec_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    // Two names for the two required arguments in "Oi"; neither has a default.
    static const char* keywords[] = {"numeric_type", "size", nullptr};
    PyObject* elementObject = nullptr;
    int size = 0;
    // "O" hands over a borrowed reference of any kind, while "i" refuses floats and raises
    // OverflowError for integers that do not fit a C int.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "Oi", P_KorvidKeywords(keywords), &elementObject, &size))
        return nullptr;
    // Checked before the lambda, which dereferences element at once. The early return depends on
    // requireType having set the Python error.
    auto element = P_Korvid::requireType(elementObject);
    if (element == nullptr)
        return nullptr;
    // The return type is spelled out because some branches return nullptr and another an object
    // pointer, from which the compiler could not deduce a single type.
    return P_KorvidCall([&]() -> PyObject* {
        if (!Korvid::TypeHelper::isNumeric(element->typeCode())) {
            // The temporary string from representation() lives until the end of this statement, so
            // its c_str() stays valid while the message is formatted.
            PyErr_Format(PyExc_TypeError, "expected a numeric type for element_type, not %s",
                         element->representation().c_str());
            return nullptr;
        }
        // A size of 1 passes, whatever the message says.
        if (size < 1) {
            // Zero and negative sizes stop here. The check has to come before the cast to uint64_t
            // below, where -1 would turn into 18446744073709551615.
            PyErr_SetString(PyExc_ValueError, "the size must be greater than 1");
            return nullptr;
        }
        // Reached only with a numeric element and a size of at least 1. The inner lambda refers to
        // locals of construct, so it must run before this call returns.
        return P_KorvidAllocateThenMake<Korvid::TypeVec>(
            type, [&] { return Korvid::TypeVec::make(element, static_cast<uint64_t>(size)); });
    });
}

// For vec<float, 3>, element_type gives float, size gives 3 and elements_type gives vector<float>.
// The null row ends the table.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation,
                         "representation($self, *, namespace=None)\n--\n\nReturn the type written out as "
                         "vec<element_type, size>, with the names\nqualified against namespace \u2014 the global "
                         "namespace when it is None."),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the same as representation(): "
                         "vec<element_type, size>,\nqualified against namespace."),
    {"element_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeVec::elementType>, METH_NOARGS,
     "element_type($self)\n--\n\nReturn the numeric type of one component."},
    {"size", P_KorvidSizeAccessor<Kind, &Korvid::TypeVec::size>, METH_NOARGS,
     "size($self)\n--\n\nReturn the number of elements."},
    {"elements_type", P_KorvidTypeAccessor<Kind, &Korvid::TypeVec::elementsType>, METH_NOARGS,
     "elements_type($self)\n--\n\nReturn vector<element_type>, the type a whole component listing has."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn type as a TypeVec, or raise if it is not one."),
    {nullptr, nullptr, 0, nullptr},
};

// Needs its own tp_new because construction takes a size next to the type.
PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeVec, Kind),
    {Py_tp_doc, const_cast<char*>("TypeVec(numeric_type, size)\n--\n\nThe vec<numeric_type, size> type.\n\nThe "
                                  "constructor takes numeric_type; the accessor that reads it back is\nelement_type(). "
                                  "ValueVec builds values of it.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeVec, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeVec, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
