/*
 * Exposes a runtime opcode key to Python as a read-only object that can be hashed and ordered. The
 * getters, the hash and the comparison reach the C++ key through one accessor, so they all
 * describe the same value. Python code cannot build a key itself; it receives one from the
 * runtime, for example from ValueProgram.document_set_keys(), and can hand it back to
 * has_document_set().
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_ValueOpcodeKey.h"

P_KORVID_HELD_FAMILY(ValueOpcodeKey, Korvid::ValueOpcodeKey)

namespace {
namespace KORVID_UNITY_ID {

// Checks no type, so an object that did not arrive as self has to pass
// P_Korvid_ValueOpcodeKey_Check first. The reference must not outlive the Python object.
const Korvid::ValueOpcodeKey& held(PyObject* self) { return P_KorvidValue<Korvid::ValueOpcodeKey>(self); }

// The accessor is a template argument, so each instantiation is a plain function that fits a
// method-table row: idOf<&Key::instanceId> calls instanceId().
template <const Korvid::UUId& (Korvid::ValueOpcodeKey::*id)() const>
PyObject* idOf(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_Korvid::wrapUUId((held(self).*id)()); });
}

// The hash the runtime fixed when it built the key, never recomputed.
Py_hash_t hash(PyObject* self) { return P_Korvid::fixHash(held(self).hash()); }

PyObject* richCompare(PyObject* self, PyObject* other, int op) {
    // Has to come before held(other). A negative answer is an error and is passed on as a null
    // result.
    const int isKey = P_Korvid_ValueOpcodeKey_Check(other);
    if (isKey < 0)
        return nullptr;
    // Python then tries the other operand, so key == 3 ends as False while key < 3 raises
    // TypeError.
    if (isKey == 0)
        Py_RETURN_NOTIMPLEMENTED;
    const Korvid::ValueOpcodeKey& left = held(self);
    const Korvid::ValueOpcodeKey& right = held(other);
    switch (op) {
    case Py_LT: return P_KorvidBool(left < right);
    case Py_LE: return P_KorvidBool(left <= right);
    case Py_EQ: return P_KorvidBool(left == right);
    case Py_NE: return P_KorvidBool(left != right);
    case Py_GT: return P_KorvidBool(left > right);
    // Of CPython's six comparison codes, Py_GE is the one left here.
    default: return P_KorvidBool(left >= right);
    }
}

using Key = Korvid::ValueOpcodeKey;

PyMethodDef methods[] = {
    {"attachment_runtime_id", idOf<&Key::attachmentRuntimeId>, METH_NOARGS,
     "attachment_runtime_id($self)\n--\n\nReturn the uuid assigned by the runtime."},
    {"instance_id", idOf<&Key::instanceId>, METH_NOARGS,
     "instance_id($self)\n--\n\nReturn the uuid of the instance of the concept."},
    {"concept_runtime_id", idOf<&Key::conceptRuntimeId>, METH_NOARGS,
     "concept_runtime_id($self)\n--\n\nReturn the uuid assigned by the runtime for the concept's type."},
    {nullptr, nullptr, 0, nullptr},
};

// Hash and comparison belong together: a type that sets tp_richcompare without tp_hash becomes
// unhashable.
PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("What an opcode applies to: an attachment, an instance, and that\n"
                                  "instance's concept.\n\n"
                                  "It is three runtime ids and their combined hash: the key a ValueProgram\n"
                                  "indexes its opcodes by, not a way to fetch them; only the evaluator uses it.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueOpcodeKey_Dealloc)},
    {Py_tp_hash, reinterpret_cast<void*>(hash)},
    {Py_tp_richcompare, reinterpret_cast<void*>(richCompare)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The size is that of P_KorvidHeld, matching the held family above, not the P_KorvidShared used by
// the classes that hold a share.
PyType_Spec spec = {"korvid.ValueOpcodeKey", sizeof(P_KorvidHeld<Korvid::ValueOpcodeKey>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueOpcodeKey, KORVID_UNITY_ID::spec, nullptr)
