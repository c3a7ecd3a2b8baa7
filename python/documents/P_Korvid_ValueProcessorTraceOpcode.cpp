/*
 * Gives Python a read-only view of one step of a trace, pairing an opcode with the text of the
 * exception it raised, if there was one. ValueProcessorTrace.opcodes() creates these objects, and
 * each holds a share of the runtime step.
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_ValueOpcode.h"
#include "Korvid_ValueProcessorTraceOpcode.h"

P_KORVID_SHARED_FAMILY(ValueProcessorTraceOpcode, Korvid::ValueProcessorTraceOpcode)

namespace {
namespace KORVID_UNITY_ID {

// The returned reference borrows from the share in self, so it is used within a call and not
// stored.
const Korvid::ValueProcessorTraceOpcode& step(PyObject* self) {
    return *P_KorvidHolder<Korvid::ValueProcessorTraceOpcode>(self);
}

PyObject* opcode(PyObject* self, PyObject*) {
    // wrapOpcode takes the opcode in its general form, where the step itself has a fixed wrapper
    // class.
    return P_KorvidCall([self] { return P_Korvid::wrapOpcode(step(self).opcode()); });
}

PyObject* exception(PyObject* self, PyObject*) {
    return P_KorvidCall([self]() -> PyObject* {
        const auto& text = step(self).exception();
        // Tests whether a text is present, not whether it has characters: a step without an
        // exception gives None, while one with an empty message gives ''. The check must precede
        // the dereference below.
        if (!text)
            Py_RETURN_NONE;
        return P_Korvid::stringToPython(*text);
    });
}

// The exception row returns a str, not a Python exception object, so the result can be shown or
// compared but not raised.
PyMethodDef methods[] = {
    {"opcode", opcode, METH_NOARGS, "opcode($self)\n--\n\nReturn the opcode this trace step applied."},
    {"exception", exception, METH_NOARGS, "exception($self)\n--\n\nReturn the exception or None."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One step of a traced execution: the opcode, and the exception it raised\n"
                                  "if it did.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueProcessorTraceOpcode_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ValueProcessorTraceOpcode", sizeof(P_KorvidShared<Korvid::ValueProcessorTraceOpcode>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueProcessorTraceOpcode, KORVID_UNITY_ID::spec, nullptr)
