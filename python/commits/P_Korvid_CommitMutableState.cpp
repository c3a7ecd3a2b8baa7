// The Python class korvid.CommitMutableState: mutations recorded over a commit state, as its program.
#include "P_KorvidCommits.h"

#include "P_KorvidAttachments.h"
#include "P_KorvidDocuments.h"

#include "Korvid_CommitMutableState.h"

P_KORVID_SHARED_FAMILY(CommitMutableState, Korvid::CommitMutableState)

namespace {
namespace KORVID_UNITY_ID {

using MutableState = Korvid::CommitMutableState;

// Returns the held pointer itself, where the conflict and grid bindings return the object, because
// viewAs needs a shared_ptr to share ownership from.
const std::shared_ptr<MutableState>& stateOf(PyObject* self) { return P_KorvidHolder<MutableState>(self); }

PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"commit_state", nullptr};
    PyObject* state = nullptr;
    // O! refuses None and unrelated classes, so the holder read below is that of a CommitState.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!", P_KorvidKeywords(keywords),
                                     P_KorvidClass(P_KORVID_CLASS(CommitState)), &state))
        return nullptr;
    return P_KorvidCall(
        [&] { return P_KorvidConstructShared(type, MutableState::make(P_KorvidHolder<Korvid::CommitState>(state))); });
}

PyObject* commitState(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // This local is a share of its own. The move on the next line empties the local, and the
        // pointer inside the mutable state stays set.
        std::shared_ptr<Korvid::CommitState> state = stateOf(self)->commitState();
        return P_Korvid_CommitState_New(std::move(state));
    });
}

PyObject* mutations(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The wrapper shares the program that recording writes to, not a snapshot, so a caller who
        // keeps it sees it grow.
        std::shared_ptr<Korvid::ValueProgram> program = stateOf(self)->mutations();
        return P_Korvid_ValueProgram_New(std::move(program));
    });
}

// One function per interface of the mutable state: View names the interface and wrap the function
// that makes its Python object. View must be a base that MutableState converts to, otherwise the
// table entry does not compile.
template <class View, PyObject* (*wrap)(std::shared_ptr<View>&&)>
PyObject* viewAs(PyObject* self, PyObject*) {
    return P_KorvidCall([self] {
        // The conversion shares ownership and copies no state, so the view and self work on the
        // same recorded mutations, and the view keeps them alive after self is gone. With self as
        // sole owner, the count goes from 1 to 2 here.
        std::shared_ptr<View> view = stateOf(self);
        // wrap takes an rvalue reference, which a named variable does not bind to without the
        // move.
        return wrap(std::move(view));
    });
}

PyMethodDef methods[] = {
    {"commit_state", commitState, METH_NOARGS,
     "commit_state($self)\n--\n\nReturn the CommitState the mutations are recorded over."},
    {"mutations", mutations, METH_NOARGS,
     "mutations($self)\n--\n\nReturn the ValueProgram of the recorded mutations, live: later mutations show in "
     "it too."},
    {"attachment_mutating", viewAs<Korvid::AttachmentMutating, P_Korvid_AttachmentMutating_New>, METH_NOARGS,
     "attachment_mutating($self)\n--\n\nReturn the mutable state as an AttachmentMutating; every mutation made "
     "through it is recorded here."},
    {"attachment_getting", viewAs<Korvid::AttachmentGetting, P_Korvid_AttachmentGetting_New>, METH_NOARGS,
     "attachment_getting($self)\n--\n\nReturn the mutable state as an AttachmentGetting, which reads the state "
     "with the recorded mutations applied."},
    {"commit_state_tracing", viewAs<Korvid::CommitStateTracing, P_Korvid_CommitStateTracing_New>, METH_NOARGS,
     "commit_state_tracing($self)\n--\n\nReturn the mutable state as a CommitStateTracing; the trace of a "
     "document it mutated ends with a program without header."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot slots[] = {
    {Py_tp_doc, const_cast<char*>("CommitMutableState(commit_state)\n--\n\n"
                                  "Records mutations of documents over one CommitState, as the program of\n"
                                  "the commit to come, without changing the state. Reads through it see\n"
                                  "the state with the recorded mutations applied;\n"
                                  "CommitDatabase.commit_mutations() turns them into a commit.")},
    {Py_tp_new, reinterpret_cast<void*>(construct)},
    {Py_tp_dealloc, reinterpret_cast<void*>(P_Korvid_CommitMutableState_Dealloc)},
    {Py_tp_methods, methods},
    {0, nullptr},
};

PyType_Spec spec = {"korvid.CommitMutableState", sizeof(P_KorvidShared<MutableState>), 0, Py_TPFLAGS_DEFAULT, slots};

} // namespace KORVID_UNITY_ID
} // namespace

P_KORVID_REGISTER(CommitMutableState, KORVID_UNITY_ID::spec, nullptr)
