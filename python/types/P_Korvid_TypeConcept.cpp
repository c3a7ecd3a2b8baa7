// The Python class korvid.TypeConcept: concept types, their name and parent.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeConcept.h"

P_KORVID_SHARED_FAMILY(TypeConcept, Korvid::TypeConcept)

namespace {
namespace KORVID_UNITY_ID {

// Kind is the policy that P_KorvidTypeKind and the accessor templates are instantiated with: it
// supplies the runtime class, the way to reach it from self, and wrap for the way back to Python.
struct Kind : P_KorvidSharedKind<Korvid::TypeConcept> {
    static PyObject* wrap(std::shared_ptr<Runtime>&& type) { return P_Korvid_TypeConcept_New(std::move(type)); }
};
using Common = P_KorvidTypeKind<Kind>;

// A concept without a parent gives None, so a Python loop that walks up the hierarchy can stop on
// None without catching an exception.
PyObject* parent(PyObject* self, PyObject*) {
    return P_KorvidCall([&]() -> PyObject* {
        std::shared_ptr<Korvid::Type> parent = Kind::runtime(self)->parent();
        if (parent == nullptr)
            Py_RETURN_NONE;
        // The parent is held as a plain Korvid::Type, so it goes through the general wrapType;
        // Kind::wrap accepts just a pointer to TypeConcept.
        return P_Korvid::wrapType(parent);
    });
}

PyObject* isMember(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"type_concept", nullptr};
    PyObject* other = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(TypeConcept)), &other))
        return nullptr;
    // Both sides can use Kind::runtime because O! has already proved that other is a TypeConcept.
    // a.is_member(b) calls isMember on a with b as the argument; swapping them would ask b
    // instead.
    return P_KorvidCall([&] { return P_KorvidBool(Kind::runtime(self)->isMember(Kind::runtime(other))); });
}

PyMethodDef methods[] = {
    P_KORVID_TYPE_METHOD_ROWS(Kind),
    P_KORVID_TEXT_METHOD("representation", Common::representation, P_KORVID_DECLARED_REPRESENTATION_DOC),
    P_KORVID_TEXT_METHOD("description", Common::description, P_KORVID_DECLARED_DESCRIPTION_DOC),
    {"type_name", Common::typeName, METH_NOARGS, P_KORVID_TYPE_NAME_DOC},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeConcept::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the concept where it was declared."},
    {"parent", parent, METH_NOARGS, "parent($self)\n--\n\nReturn the parent concept or None."},
    P_KORVID_STATIC_METHOD("cast", Common::cast,
                           "cast($self, type)\n--\n\nReturn type as a TypeConcept, or raise if it is not one."),
    P_KORVID_TEXT_METHOD("is_member", isMember,
                         "is_member($self, type_concept)\n--\n\nReturn True if type_concept is related."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_TYPE_KIND_SLOTS(TypeConcept, Kind),
    {Py_tp_doc, const_cast<char*>("A concept type.\n\nNote: Not directly instantiable.")},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeConcept, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

// spec must be qualified with KORVID_UNITY_ID because sibling files use the same names for their
// own Kind, methods, slots and spec.
P_KORVID_REGISTER(TypeConcept, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
