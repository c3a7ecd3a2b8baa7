/*
 * Lets Python describe an enum step by step. Construction makes a runtime descriptor from a name
 * and doc text, addCase then changes that same object in place, and the readers and repr report
 * whatever it holds at the time of the call. Cases come back through the list helper shared with
 * TypeEnumeration. No enum type is created by the methods here.
 */
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeEnumerationCase.h"
#include "Korvid_TypeEnumerationDescriptor.h"



P_KORVID_SHARED_FAMILY(TypeEnumerationDescriptor, Korvid::TypeEnumerationDescriptor)

namespace {
namespace KORVID_UNITY_ID {

using Kind = P_KorvidSharedKind<Korvid::TypeEnumerationDescriptor>;

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", "documentation", nullptr};
    const char* name = nullptr;
    // When the argument is omitted the parser leaves this variable untouched, so the default keeps
    // a null pointer from reaching make.
    const char* documentation = "";
    // The $ makes documentation keyword-only here, whereas add_case also takes it by position.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|$s", P_KorvidKeywords(keywords), &name, &documentation))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidConstructShared(type, Korvid::TypeEnumerationDescriptor::make(name, documentation)); });
}

PyObject* addCase(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"name", "documentation", nullptr};
    const char* name = nullptr;
    const char* documentation = "";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "s|s", P_KorvidKeywords(keywords), &name, &documentation))
        return nullptr;
    return P_KorvidCall([&] {
        // The change is made on the runtime object that self holds, so a later cases() or
        // description() on it includes the new case.
        Kind::runtime(self)->addCase(name, documentation);
        Py_RETURN_NONE;
    });
}

PyObject* cases(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_KorvidCaseList(Kind::runtime(self)->cases()); });
}

// The unused second parameter gives this the signature of a METH_NOARGS method; repr calls the
// same function with null in its place.
PyObject* description(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(Kind::runtime(self)->description()); });
}

PyMethodDef methods[] = {
    {"name", P_KorvidStringAccessor<Kind, &Korvid::TypeEnumerationDescriptor::name>, METH_NOARGS,
     "name($self)\n--\n\nReturn the name the enum will be created under."},
    {"documentation", P_KorvidStringAccessor<Kind, &Korvid::TypeEnumerationDescriptor::documentation>, METH_NOARGS,
     "documentation($self)\n--\n\nReturn the doc comment written on the enum where it was declared."},
    {"cases", cases, METH_NOARGS, "cases($self)\n--\n\nReturn the list of cases."},
    P_KORVID_TEXT_METHOD("add_case", addCase,
                         "add_case($self, name, documentation=None)\n--\n\nAdd a case called name to the enum being "
                         "described.\n\ndocumentation is carried onto the case."),
    {"description", description, METH_NOARGS,
     "description($self)\n--\n\nReturn the description of the type, identical here to representation()."},
    {nullptr, nullptr, 0, nullptr},
};

// tp_repr passes one argument and description takes two, hence the small adapter. Its unary plus
// turns the captureless lambda into a plain function pointer, which reinterpret_cast needs.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("TypeEnumerationDescriptor(name, *, documentation=None)\n--\n\nDescribes the cases "
                                  "an enum will be created with.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_TypeEnumerationDescriptor_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(+[](PyObject* self) { return description(self, nullptr); })},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// Without the flag that disallows instantiation, the class stays callable and reaches construct
// through tp_new.
P_KORVID_SHARED_SPEC(TypeEnumerationDescriptor, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeEnumerationDescriptor, KORVID_UNITY_ID::spec, nullptr)
