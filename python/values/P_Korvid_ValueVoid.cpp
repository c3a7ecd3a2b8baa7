/*
 * Exposes the void value to Python: construction shares one runtime value, and encoding wraps the
 * held value again instead of turning it into a native object. Kind tells the shared macros and
 * templates which runtime type they serve and how to wrap it; the method table feeds the slots,
 * the slots feed the spec, and the spec is what gets registered.
 */
#include "P_KorvidValueKind.h"

#include "Korvid_ValueVoid.h"

P_KORVID_VALUE_FAMILY(ValueVoid)

namespace {
namespace KORVID_UNITY_ID {

struct Kind {
    using Runtime = Korvid::ValueVoid;
    static PyObject* wrap(P_KorvidValuePtr&& value) { return P_Korvid_ValueVoid_New(std::move(value)); }
};

// Arguments are not looked at: every call gives the one void value.
PyObject* construct(PyTypeObject* type, PyObject*, PyObject*) {
    // The new object shares the value make() gives instead of building another, and no argument is
    // parsed, so there is no argument error to report.
    return P_KorvidCall([&] { return P_KorvidConstructShared<Korvid::Value>(type, Korvid::ValueVoid::make()); });
}

PyObject* encoded(PyObject* self, PyObject*) {
    // Answers a wrapped Value, not None, so the result of encoding a void still has the methods of
    // a Value.
    return P_KorvidCall([&] { return P_Korvid::wrapValue(P_KorvidValueKind<Kind>::held(self)); });
}

PyMethodDef methods[] = {
    P_KORVID_VALUE_COMMON_ROWS(Kind),
    P_KORVID_VALUE_REPRESENTATION_ROW(Kind, "Return the value written out: void."),
    P_KORVID_VALUE_DESCRIPTION_ROW(Kind, "description($self, *, namespace=None)\n--\n\nReturn the same as "
                                         "representation(); namespace is ignored, void having\nno name to qualify."),
    P_KORVID_VALUE_CAST_ROW(Kind, "a void"),
    {"encoded", encoded, METH_NOARGS,
     "encoded($self)\n--\n\nReturn the ValueVoid itself \u2014 void has no native Python equivalent to\nencode to."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    P_KORVID_VALUE_SLOTS(ValueVoid, Kind),
    {Py_tp_doc, const_cast<char*>("ValueVoid()\n--\n\nA value of type void. Seamless with Python None.\n\nValueVoid() "
                                  "and Value.create(Type.VOID) both give the single void\nvalue.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

P_KORVID_SHARED_SPEC(ValueVoid, 0, slots)

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER_VALUE(ValueVoid, KORVID_UNITY_ID::spec)
