/*
 * Gives Python a read-only view of one traced execution: whether it was enabled, and its steps.
 * The Python object holds a share of the runtime trace, and each step is handed out as a
 * ValueProcessorTraceOpcode object of its own.
 */
#include "P_KorvidDocuments.h"

#include "P_KorvidWrap.h"

#include "Korvid_ValueProcessorTrace.h"
#include "Korvid_ValueProcessorTraceOpcode.h"

P_KORVID_SHARED_FAMILY(ValueProcessorTrace, Korvid::ValueProcessorTrace)

namespace {
namespace KORVID_UNITY_ID {

// Dereferences the held share without a type or null check, so self must be a live object of this
// class.
const Korvid::ValueProcessorTrace& trace(PyObject* self) { return *P_KorvidHolder<Korvid::ValueProcessorTrace>(self); }

PyObject* enabled(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(trace(self).enabled()); });
}

// Builds a new Python list on every call, so changing that list does not touch the trace.
PyObject* steps(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // Each step is taken as its own shared_ptr and moved into its wrapper, so a step stays
        // usable after the trace object is gone.
        return P_Korvid::listToPython(trace(self).opcodes(),
                                      [](std::shared_ptr<Korvid::ValueProcessorTraceOpcode> step) {
                                          return P_Korvid_ValueProcessorTraceOpcode_New(std::move(step));
                                      });
    });
}

// The Python name opcodes maps to the C++ function steps, and the items are trace steps: the
// opcode itself is one call further, as in trace.opcodes()[0].opcode().
PyMethodDef methods[] = {
    {"enabled", enabled, METH_NOARGS,
     "enabled($self)\n--\n\nReturn True if the commit this trace came from was enabled."},
    {"opcodes", steps, METH_NOARGS, "opcodes($self)\n--\n\nReturn the list of traces opcodes."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("The execution of one program: whether it ran enabled, and the opcodes it\n"
                                  "applied.\n\nNote: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_ValueProcessorTrace_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.ValueProcessorTrace", sizeof(P_KorvidShared<Korvid::ValueProcessorTrace>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(ValueProcessorTrace, KORVID_UNITY_ID::spec, nullptr)
