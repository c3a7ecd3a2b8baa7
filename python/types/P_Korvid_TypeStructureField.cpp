/*
 * Exposes a single struct field to Python as a read-only object and supplies the helper that turns
 * a vector of fields into a Python list. The struct type and the struct descriptor both build
 * their fields() result with that helper, so their fields come out as the same Python class. A
 * field is read through the runtime object its wrapper holds, and the default value is the one
 * part that is copied on the way out.
 */
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeStructureField.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(TypeStructureField, Korvid::TypeStructureField)

PyObject* P_KorvidFieldList(const std::vector<std::shared_ptr<Korvid::TypeStructureField>>& fields) {
    // The lambda takes the pointer by value, giving it a reference of its own to move into the
    // wrapper while the vector keeps the original.
    return P_Korvid::listToPython(fields, [](std::shared_ptr<Korvid::TypeStructureField> field) {
        return P_Korvid_TypeStructureField_New(std::move(field));
    });
}

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidSharedKind<Korvid::TypeStructureField>;

// Uses the general wrapType and not the _New of one class, because a field may be declared with
// different kinds of type.
PyObject* type(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::wrapType(Kind::runtime(self)->type()); });
}

// A copy, so that changing what Python gets never changes the default.
PyObject* defaultValue(PyObject* self, PyObject* args, PyObject* kwargs) {
    // The $ in "|$p" makes encoded keyword-only: default_value(encoded=False) works,
    // default_value(False) raises TypeError.
    static const char* keywords[] = {"encoded", nullptr};
    // An int and not a bool, because the "p" format writes through an int pointer. It stays 1 when
    // the caller leaves the argument out.
    int encoded = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|$p", P_KorvidKeywords(keywords), &encoded))
        return nullptr;
    return P_KorvidCall([&]() -> PyObject* {
        const auto& value = Kind::runtime(self)->defaultValue();
        // A field without a default is answered before the copy, so Value::copy is not handed a
        // null pointer.
        if (value == nullptr)
            Py_RETURN_NONE;
        return P_Korvid::valueToPython(Korvid::Value::copy(value), encoded != 0);
    });
}

PyObject* repr(PyObject* self) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Kind::runtime(self)->representation()); });
}

// CPython refers to these rows for the life of the class and stops at the null row.
PyMethodDef methods[] = {
    {"name", P_KorvidStringAccessor<Kind, &Korvid::TypeStructureField::name>, METH_NOARGS,
     "name($self)\n--\n\nReturn the field name as declared."},
    {"type", type, METH_NOARGS, "type($self)\n--\n\nReturn the type the field is declared with."},
    P_KORVID_TEXT_METHOD("default_value", defaultValue,
                         "default_value($self, *, encoded=True)\n--\n\nReturn the default value or None.\n\n"
                         "encoded=False returns a Value rather than a native object."),
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeStructureField::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the field where it was declared."},
    {nullptr, nullptr, 0, nullptr},
};

// Sets its own dealloc and repr, since it does not use the slot macro shared by the type classes.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One field of a struct type.\n\ntype() is what the field is declared with, "
                                  "default_value() its default\nor None, and documentation() the doc comment written "
                                  "on it.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_TypeStructureField_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The flag blocks construction from Python; field objects are made in C++ through
// P_Korvid_TypeStructureField_New.
P_KORVID_SHARED_SPEC(TypeStructureField, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeStructureField, KORVID_UNITY_ID::spec, nullptr)
