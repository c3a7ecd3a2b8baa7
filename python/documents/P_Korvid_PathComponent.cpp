/*
 * Exposes one step of a path to Python as a read-only object that shares ownership of a
 * Korvid::PathComponent. The methods fetch the component from the holder and convert the wanted
 * part, working inside P_KorvidCall because a C++ exception must not unwind through the
 * interpreter's C frames. The method table feeds the slot table, the slot table feeds the spec,
 * and the spec goes to registration at the end.
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_PathComponent.h"
#include "Korvid_StringHelper.h"
#include "Korvid_Value.h"

P_KORVID_SHARED_FAMILY(PathComponent, Korvid::PathComponent)

namespace {
namespace KORVID_UNITY_ID {

// Borrowed from the holder: the reference is good only while self is alive.
const Korvid::PathComponent& component(PyObject* self) { return *P_KorvidHolder<Korvid::PathComponent>(self); }

PyObject* kind(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        return P_Korvid::stringToPython(
            Korvid::StringHelper::pathComponentTypeName(static_cast<int32_t>(component(self).type())));
    });
}

// A copy: a container key changed by the caller leaves the path as it was.
PyObject* value(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"encoded", nullptr};
    int encoded = 1;
    // The "p" code stores the truth of any object as 1 or 0 in an int, so encoded cannot be a
    // bool; it keeps its initial 1 when the argument is left out.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|p", P_KorvidKeywords(keywords), &encoded))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_Korvid::valueToPython(Korvid::Value::copy(component(self).value()), encoded != 0); });
}

PyObject* repr(PyObject* self) {
    return P_KorvidCall([self] { return P_Korvid::stringToPython(component(self).representation()); });
}

PyMethodDef methods[] = {
    {"type", kind, METH_NOARGS,
     "type($self)\n--\n\nReturn which kind of component this is \u2014 unwrap, index, key, position,\nfield, entry or "
     "element."},
    P_KORVID_DOCUMENT_METHOD("value", value, P_KorvidKeywordArguments,
     "value($self, *, encoded=True)\n--\n\nReturn what the component addresses: void for an unwrap, which reads as "
     "None.\n\nA field name, an index, a key, a position.\n\nencoded=False returns it as a Value rather than a native "
     "object."),
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One step of a Path: what kind of step, and the value it carries.\n\n"
                                  "The kind is unwrap, index, key, position or field; entry and element are\n"
                                  "the two irregular cases, described by PathEntryKeyInfo and\nPathElementInfo.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_PathComponent_Dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(repr)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size has to be that of the shared holder, since the dealloc slot and component() both treat
// the object's memory as one.
PyType_Spec spec = {"korvid.PathComponent", sizeof(P_KorvidShared<Korvid::PathComponent>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(PathComponent, KORVID_UNITY_ID::spec, nullptr)
