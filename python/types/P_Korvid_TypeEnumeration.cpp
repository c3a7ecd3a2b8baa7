// The Python class korvid.TypeEnumeration: enum types and their cases.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeEnumeration.h"
#include "Korvid_TypeEnumerationCase.h"



P_KORVID_SHARED_FAMILY(TypeEnumeration, Korvid::TypeEnumeration)

namespace {
namespace KORVID_UNITY_ID {

// Supplies the runtime class and the wrap step to the shared type methods, cast among them. The
// pointer is moved through to the Python object.
struct Kind : P_KorvidSharedKind<Korvid::TypeEnumeration> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeEnumeration_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// P_KorvidCaseList is shared with TypeEnumerationDescriptor, so an enum and its descriptor hand
// their cases to Python as the same class.
PyObject* cases(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidCaseList(Kind::runtime(self)->cases()); });
}

// query answers None for a missing case, check raises.
template <bool raises>
PyObject* lookUp(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The s format accepts a str without embedded null characters. The char pointer it yields
    // belongs to that str, so it may be used during this call but must not be kept or freed.
    static const char* keywords[] = {"name", nullptr};
    const char* name = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s", P_KorvidKeywords(keywords), &name))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        // raises is fixed at compile time, and the conditional evaluates one side, so a query
        // never runs check. For an enum with the cases red and blue, query("green") gives None and
        // check("green") raises, while both return the same kind of object for "red".
        auto found = raises ? Kind::runtime(self)->check("", name) : Kind::runtime(self)->query(name);
        // This is the miss path of query: the null pointer has to become None before
        // P_Korvid_TypeEnumerationCase_New is reached.
        if (found == nullptr)
            Py_RETURN_NONE;
        return P_Korvid_TypeEnumerationCase_New(std::move(found));
    });
}

// query and check are two instantiations of lookUp, so a change to its parsing or wrapping affects
// both.
PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation, P_KORVID_DECLARED_REPRESENTATION_DOC),
    P_KORVID_TEXT_METHOD("description", Common::description,
                         "description($self, *, namespace=None)\n--\n\nReturn the cases, each written .name, and the "
                         "declared name of the enum,\nqualified against namespace."),
    {"type_name", Common::typeName, METH_NOARGS, P_KORVID_TYPE_NAME_DOC},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeEnumeration::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the enum where it was declared."},
    P_KORVID_STATIC_METHOD("cast", Common::cast, "cast($self, type)\n--\n\nReturn a type enum or raise."),
    {"cases", cases, METH_NOARGS, "cases($self)\n--\n\nReturn the list of cases."},
    P_KORVID_TEXT_METHOD("query", lookUp<false>,
                         "query($self, name)\n--\n\nReturn the case called name, or None if the enum has none."),
    P_KORVID_TEXT_METHOD("check", lookUp<true>,
                         "check($self, name)\n--\n\nReturn the case called name, or raise if the enum has none."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeEnumeration, Kind),
    {Py_tp_doc, const_cast<char*>("An enum type.\n\nNote: Not directly instantiable.")},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Python code cannot call this class to make an enum; the instantiable class for describing one is
// TypeEnumerationDescriptor.
P_KORVID_SHARED_SPEC(TypeEnumeration, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeEnumeration, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
