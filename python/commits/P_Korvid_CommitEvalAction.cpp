/*
 * Lets Python inspect one commit that the evaluator ran: its header, its program and whether it
 * was enabled. The methods go through one const accessor to the shared C++ action, inside
 * P_KorvidCall, and wrap what it answers, so nothing here changes the action. Python code receives
 * these objects and cannot construct them.
 */
#include "P_KorvidCommits.h"

#include "P_KorvidDocuments.h"

#include "Korvid_CommitEvalAction.h"

P_KORVID_SHARED_FAMILY(CommitEvalAction, Korvid::CommitEvalAction)

namespace {
namespace KORVID_UNITY_ID {

// Returns a reference into the object held by self, valid as long as self keeps its holder.
const Korvid::CommitEvalAction& action(PyObject* self) { return *P_KorvidHolder<Korvid::CommitEvalAction>(self); }

PyObject* enabled(PyObject* self, PyObject*) {
    return P_KorvidCall([self] { return P_KorvidBool(action(self).enabled()); });
}

PyObject* header(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The wrapper receives its own share, so the header can outlive the action it came from.
        std::shared_ptr<Korvid::CommitHeader> header = action(self).header();
        return P_Korvid_CommitHeader_New(std::move(header));
    });
}

PyObject* program(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // As with the header, a program kept in Python does not depend on this action staying
        // alive.
        std::shared_ptr<Korvid::ValueProgram> program = action(self).program();
        return P_Korvid_ValueProgram_New(std::move(program));
    });
}

PyMethodDef methods[] = {
    {"enabled", enabled, METH_NOARGS,
     "enabled($self)\n--\n\nReturn whether the commit was enabled at the state: False when a Disable commit "
     "switched it off and no later Enable commit switched it back on."},
    {"header", header, METH_NOARGS, "header($self)\n--\n\nReturn the CommitHeader of the commit."},
    {"program", program, METH_NOARGS, "program($self)\n--\n\nReturn the ValueProgram of the commit's opcodes."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("One Mutations commit the evaluator executed to build a state: its header,\n"
                                  "its program and whether it was enabled.\n\n"
                                  "Note: Not directly instantiable.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitEvalAction_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

// The instance holds nothing beyond the shared pointer, hence the plain shared layout.
PyType_Spec spec = {"korvid.CommitEvalAction", sizeof(P_KorvidShared<Korvid::CommitEvalAction>), 0,
                    Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitEvalAction, KORVID_UNITY_ID::spec, nullptr)
