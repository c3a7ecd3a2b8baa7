/*
 * Generates a whole Python class for a parameterless type from one macro use: method table, slots,
 * spec and registration. The generated handlers go through P_KorvidTypeKind, which asks
 * P_KorvidPrimitiveKind for the runtime type, so the Python object itself stores no pointer to it.
 * Creating an object therefore only allocates memory, and two objects of one class compare equal
 * because both lead to the same runtime type. Registration names the Type class, so that class has
 * to be registered first.
 */
#pragma once
// The template of the parameterless type classes: payload-less objects that
// each stand for the runtime's one process-wide type of their kind, which
// every operation fetches anew.

#include "P_KorvidTypeKind.h"

// The Kind of objects that have no holder. It has neither a Runtime alias nor a wrap function, so
// P_KorvidTypeKind::cast cannot be instantiated with it. The other handlers still compile, because
// member functions of a class template are instantiated only when used.
template <class Runtime>
struct P_KorvidPrimitiveKind {
    // Leaves its argument unused: each instance of the class gives the same runtime type. The
    // pointer is returned by value, so the caller owns a reference while it works, whereas
    // P_KorvidSharedKind returns a reference to the holder inside the object.
    static std::shared_ptr<Runtime> runtime(PyObject*) { return Runtime::instance(); }
};

// The constructor ignores its arguments.
PyObject* P_KorvidPrimitiveNew(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// Defines the family functions, the method table, the spec and the
// registration of one class. `positionalNameSpace` is `false` for the
// keyword-only namespace, `true` where it may also be positional.
#define P_KORVID_PRIMITIVE_TYPE(Name, keyword, CONSTANT, basicSize, positionalNameSpace, typeNameDoc)  \
    P_KORVID_BARE_FAMILY(Name)                                                                     \
    namespace {                                                                                    \
    namespace KORVID_UNITY_ID {                                                                    \
    using Kind = P_KorvidPrimitiveKind<Korvid::Name>;                                              \
    PyObject* representationOf(PyObject* self, PyObject* args, PyObject* kwargs) {                 \
        return P_KorvidTypeKind<Kind>::representationWith(self, args, kwargs, positionalNameSpace); \
    }                                                                                              \
    PyMethodDef methods[] = {                                                                      \
        P_KORVID_TYPE_METHOD_ROWS(Kind),                                                           \
        P_KORVID_TEXT_METHOD("representation", representationOf, P_KORVID_DECLARED_REPRESENTATION_DOC), \
        P_KORVID_TEXT_METHOD("description", P_KorvidTypeKind<Kind>::description,                   \
                             P_KORVID_DECLARED_DESCRIPTION_DOC),                                   \
        {"type_name", P_KorvidTypeKind<Kind>::typeName, METH_NOARGS, typeNameDoc},                 \
        {nullptr, nullptr, 0, nullptr},                                                            \
    };                                                                                             \
    PyType_Slot slots[] = {                                                                        \
        {Py_tp_doc, const_cast<char*>(#Name "()\n--\n\nThe " keyword " type.\n\nUse the static property Type." CONSTANT ".")}, \
        {Py_tp_new, reinterpret_cast<void*>(P_KorvidPrimitiveNew)},                                \
        {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_##Name##_Dealloc)},                       \
        {Py_tp_repr, reinterpret_cast<void*>(P_KorvidTypeKind<Kind>::repr)},                       \
        {Py_tp_richcompare, reinterpret_cast<void*>(P_KorvidTypeKind<Kind>::richCompare)},         \
        {Py_tp_methods, methods},                                                                  \
        {0, nullptr},                                                                              \
    };                                                                                             \
    PyType_Spec spec = {"korvid." #Name, basicSize, 0, 0, slots};                                  \
    }                                                                                             \
    }                                                                                              \
    P_KORVID_REGISTER(Name, KORVID_UNITY_ID::spec, P_KORVID_CLASS(Type))
