// The Python class korvid.FunctionPrototype: a function's name, parameters and return type.
#include "P_KorvidUtilities.h"

#include "P_KorvidWrap.h"

#include "Korvid_FunctionPrototype.h"
#include "Korvid_Type.h"

P_KORVID_SHARED_FAMILY(FunctionPrototype, Korvid::FunctionPrototype)

namespace {
namespace KORVID_UNITY_ID {

// Gives read-only access to the held prototype. self must be an instance of this class, because
// the holder's type is fixed by the template argument and not checked here.
const Korvid::FunctionPrototype& prototype(PyObject* self) { return *P_KorvidHolder<Korvid::FunctionPrototype>(self); }

PyObject* returnType(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapType(prototype(self).returnType()); });
}

PyObject* parameters(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Builds a new list on each call, so a caller may change it without touching the
        // prototype. The lambda turns one parameter into one tuple: a parameter x of type T
        // becomes ("x", wrapped T).
        return P_Korvid::listToPython(prototype(self).parameters(),
                                      [](const Korvid::FunctionPrototype::Parameter& parameter) -> PyObject* {
                                          // Both references are owned by P_KorvidRef, so the early
                                          // return and the normal one release them alike.
                                          P_KorvidRef name(P_KorvidString(parameter.first));
                                          // The type is wrapped only once the name exists, so no
                                          // further conversion runs while a Python error from the
                                          // first is pending.
                                          P_KorvidRef type(name ? P_Korvid::wrapType(parameter.second) : nullptr);
                                          // One test covers both failures, since a missing name
                                          // also leaves type null.
                                          if (!type)
                                              return nullptr;
                                          // PyTuple_Pack takes its own references to the two
                                          // items, so the local ones can be dropped on return.
                                          return PyTuple_Pack(2, name.get(), type.get());
                                      });
    });
}

PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(prototype(self).representation()); });
}

PyMethodDef methods[] = {
    {"return_type", returnType, METH_NOARGS, "return_type($self)\n--\n\nReturn the type the function returns."},
    {"parameters", parameters, METH_NOARGS,
     "parameters($self)\n--\n\nReturn a new list of (name, type) tuples, one per parameter, in declaration order."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The signature of a function: its name, its parameters with their types\n"
                                  "and its return type.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_FunctionPrototype_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.FunctionPrototype", sizeof(P_KorvidShared<Korvid::FunctionPrototype>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(FunctionPrototype, KORVID_UNITY_ID::spec, nullptr)
