// korvid.NameSpace: a copy of a name space (its uuid and its name). Two name
// spaces are the same when their uuids are, whatever their names say.

#include "P_KorvidTypeKind.h"

#include "P_KorvidDocuments.h"

#include "Korvid_NameSpace.h"

P_KORVID_HELD_FAMILY(NameSpace, Korvid::NameSpace)

namespace {
namespace KORVID_UNITY_ID {

// The reference is good only while self is alive.
const Korvid::NameSpace& held(PyObject* self) { return P_KorvidValue<Korvid::NameSpace>(self); }

// A letter, then letters, digits and "_", all ASCII: the classification
// must not follow the locale the interpreter took from its environment.
bool isIdentifier(const std::string& text) {
    // Takes unsigned char so that bytes from 128 up, as in UTF-8 text beyond ASCII, compare as
    // large values and fail both ranges.
    auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The first character has a stricter rule than the rest: "a_1" passes, while "_a" and "1a"
    // stop here and "a-b" fails in the loop.
    if (text.empty() || !letter(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (!letter(b) && !(b >= '0' && b <= '9') && b != '_')
            return false;
    }
    return true;
}

// The name is checked before the uuid, and both before anything is allocated.
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"uuid", "name", nullptr};
    PyObject* uuid = nullptr;
    const char* name = nullptr;
    // "O!" checks the class of the uuid argument, so a wrong type raises TypeError before the name
    // is looked at. "s" refuses strings with embedded null characters and yields a pointer into
    // the str object, which the arguments keep alive during the call.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!s", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(ValueUUId)), &uuid, &name))
        return nullptr;
    // The return type is spelled out because the lambda returns both nullptr and an object
    // pointer, from which no common type can be deduced.
    return P_KorvidCall([&]() -> PyObject* {
        if (!isIdentifier(name)) {
            PyErr_Format(PyExc_RuntimeError, "the identifier '%s' is not a valid for a namespace.", name);
            return nullptr;
        }
        const Korvid::UUId& id = P_KorvidDocuments::uuidOf(uuid);
        if (!id.isValid()) {
            PyErr_SetString(PyExc_RuntimeError, "the uuid of the namespace is invalid.");
            return nullptr;
        }
        return P_KorvidConstructHeld(type, Korvid::NameSpace(id, name));
    });
}

PyObject* uuid(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId(held(self).uuid()); });
}

PyObject* name(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(held(self).name()); });
}

PyObject* repr(PyObject* self) {
    // A namespace named "math" shows as "math::", and the global one, whose name is empty, as
    // "::".
    return P_KorvidCall([self] { return P_Korvid::stringToPython(held(self).name() + "::"); });
}

// CPython reserves -1 as the error result of a hash slot, so the raw hash goes through fixHash.
// Namespaces with equal uuids must also hash alike, whatever their names.
Py_hash_t hash(PyObject* self) { return P_Korvid::fixHash(held(self).hash()); }

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // The check has three outcomes: negative is an error to pass on, zero is a foreign object, and
    // anything else allows held(other).
    const int isNameSpace = P_Korvid_NameSpace_Check(other);
    if (isNameSpace < 0)
        return nullptr;
    if (isNameSpace == 0)
        Py_RETURN_NOTIMPLEMENTED;
    const Korvid::NameSpace& left = held(self);
    const Korvid::NameSpace& right = held(other);
    // For two namespaces with one uuid but different names, == and <= are true, and < is false.
    return P_KorvidCompareOrdered(left, right, op);
}

PyMethodDef methods[] = {
    {"uuid", uuid, METH_NOARGS, "uuid($self)\n--\n\nReturn the uuid that identifies the namespace."},
    {"name", name, METH_NOARGS, "name($self)\n--\n\nReturn the name of the namespace, empty for the global one."},
    {nullptr, nullptr, 0, nullptr},
};

// Py_tp_hash has to stay beside Py_tp_richcompare: a class that defines comparison without a hash
// becomes unhashable.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("NameSpace(uuid, name)\n--\n\n"
                                  "A namespace: the uuid that identifies it and the name it is written with.\n\n"
                                  "Two namespaces are equal when their uuids are, whatever their names.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_NameSpace_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_hash, reinterpret_cast<void*>(hash)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.NameSpace", sizeof(P_KorvidHeld<Korvid::NameSpace>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

bool P_Korvid_NameSpace_Register(PyObject* module) {
    // The class must be registered first, since GLOBAL is both an instance of it and an attribute
    // set on it.
    if (!P_KorvidRegister(module, &KORVID_UNITY_ID::spec, nullptr, P_KORVID_CLASS(NameSpace)))
        return false;
    // Built directly: the global name space would not pass the constructor's checks.
    P_KorvidSetConstant(P_KORVID_CLASS(NameSpace), "GLOBAL", P_Korvid_NameSpace_New(Korvid::NameSpace::global()));
    return true;
}
