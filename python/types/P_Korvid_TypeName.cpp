// The Python class korvid.TypeName: the name of a type, its namespace and identifier.
#include "P_KorvidTypeKind.h"

#include "Korvid_TypeName.h"

P_KORVID_HELD_FAMILY(TypeName, Korvid::TypeName)


namespace {
namespace KORVID_UNITY_ID {

// Returns a reference to the value stored for self, without checking its class. The reference must
// not outlive self, and any other object has to pass P_Korvid_TypeName_Check first.
const Korvid::TypeName& held(PyObject* self) { return P_KorvidValue<Korvid::TypeName>(self); }

PyObject* nameSpace(PyObject* self, PyObject*) {
    return P_KorvidCall([&] {
        return P_KorvidNewHeld(P_KORVID_CLASS(NameSpace), "korvid.NameSpace", held(self).nameSpace());
    });
}

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(held(self).name()); });
}

PyObject* repr(PyObject* self) {
    return P_KorvidCall([&] { return P_Korvid::stringToPython(held(self).representation()); });
}

Py_hash_t hash(PyObject* self) {
    // CPython reserves -1 from a hash slot for errors, so a genuine hash needs fixHash before it
    // is returned.
    return P_KorvidCallInt([&] { return P_Korvid::fixHash(held(self).hash()); });
}

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // The check has three outcomes: negative means it failed with an exception set, zero means
    // another class. NotImplemented lets Python try the other operand, so == with a str ends as
    // False and < as TypeError.
    const int isName = P_Korvid_TypeName_Check(other);
    if (isName < 0)
        return nullptr;
    if (isName == 0)
        Py_RETURN_NOTIMPLEMENTED;
    return P_KorvidCall([&] {
        const Korvid::TypeName& left = held(self);
        const Korvid::TypeName& right = held(other);
        return P_KorvidCompareOrdered(left, right, op);
    });
}

PyMethodDef methods[] = {
    {"name_space", nameSpace, METH_NOARGS, "name_space($self)\n--\n\nReturn the namespace."},
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name alone, without the namespace it sits in."},
    {nullptr, nullptr, 0, nullptr},
};

// Hash and comparison belong together: a class that sets tp_richcompare without tp_hash becomes
// unhashable, and names that compare equal must hash equally.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("Describes the name of a type: its namespace and its identifier.\n\nNote: Not "
                                  "directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_TypeName_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_hash, reinterpret_cast<void*>(hash)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The instance size covers the held value itself, and the 0 after it means there is no
// variable-length part.
PyType_Spec spec = {"korvid.TypeName", sizeof(P_KorvidHeld<Korvid::TypeName>), 0, Py_TPFLAGS_DISALLOW_INSTANTIATION,
                    slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(TypeName, KORVID_UNITY_ID::spec, nullptr)
