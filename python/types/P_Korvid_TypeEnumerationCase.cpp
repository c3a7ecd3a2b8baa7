/*
 * Presents a single enum case to Python as a read-only object with a name, a doc text and a repr,
 * and provides the helper that turns a vector of cases into a Python list. The helper stands
 * outside the unnamed namespace because the enum and descriptor bindings call it from their own
 * source files.
 */
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeEnumerationCase.h"

P_KORVID_SHARED_FAMILY(TypeEnumerationCase, Korvid::TypeEnumerationCase)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidSharedKind<Korvid::TypeEnumerationCase>;

// A case named red prints as .red, the same form the description of an enum uses for its cases.
PyObject* repr(PyObject* self) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython("." + Kind::runtime(self)->name()); });
}

PyMethodDef methods[] = {
    {"name", P_KorvidStringAccessor<Kind, &Korvid::TypeEnumerationCase::name>, METH_NOARGS,
     "name($self)\n--\n\nReturn the case name as declared."},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeEnumerationCase::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the case where it was declared."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One case of an enum type.\n\nname() as it was declared, and documentation() the doc "
                                  "comment written\non it.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_TypeEnumerationCase_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(TypeEnumerationCase, Py_TPFLAGS_DISALLOW_INSTANTIATION, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeEnumerationCase, KORVID_UNITY_ID::spec, nullptr)

PyObject* P_KorvidCaseList(const std::vector<std::shared_ptr<Korvid::TypeEnumerationCase>>& cases) {
    // The pointer is taken by value so that it can be moved into the wrapper while the const
    // vector keeps its own share.
    return P_Korvid::listToPython(cases, [](std::shared_ptr<Korvid::TypeEnumerationCase> enumerationCase) {
        return P_Korvid_TypeEnumerationCase_New(std::move(enumerationCase));
    });
}
